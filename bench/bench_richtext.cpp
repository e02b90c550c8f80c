// Reading rich text into a document, as the information dialog and the verse
// viewer do: the largest embedded introduction and a 46 KB one should read
// within 10 ms, so that the dialog opens without a visible wait; the large
// malformed streams the reader must survive should each read within 2 s
// (a reader that went back over what it read would take minutes).

#include "ResourceStore.h"
#include "RichText.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <string>

namespace {

QByteArray largestIntroduction()
{
    QByteArray largest;
    for (int chapter = 0; chapter <= 114; ++chapter) {
        const QByteArray source = ResourceStore::load(ResourceStore::RT_HTML, "I" + std::to_string(chapter));
        if (source.size() > largest.size())
            largest = source;
    }
    return largest;
}

// An introduction of the embedded form, with sections repeated up to size.
QByteArray longIntroduction(qsizetype size)
{
    QByteArray source = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}\r\n"
                        "{\\colortbl ;\\red128\\green128\\blue0;}\r\n"
                        "\\viewkind4\\uc1\\pard\\cf1\\lang2057\\ul\\b\\f0\\fs16 Name\\cf0\\ulnone\\b0\\par\r\n";
    for (int section = 1; source.size() < size; ++section) {
        source += "\\par\r\n\\cf1\\ul\\b Section " + QByteArray::number(section) + "\\cf0\\ulnone\\b0\\par\r\n"
            + "In the name of Allah, the Entirely Merciful, the Most Merciful.\\par\r\n";
    }
    return source + "\\par\r\n}\r\n" + '\0';
}

void readInto(benchmark::State &state, const QByteArray &source)
{
    QTextDocument document;
    for (auto _ : state) {
        loadRichText(document, std::string_view(source.constData(), std::size_t(source.size())));
        benchmark::DoNotOptimize(document.blockCount());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * source.size());
    state.SetLabel(std::to_string(source.size()) + " bytes");
}

} // namespace

static void readLargestIntroduction(benchmark::State &state)
{
    readInto(state, largestIntroduction());
}
BENCHMARK(readLargestIntroduction)->Unit(benchmark::kMillisecond);

static void readLongIntroduction(benchmark::State &state)
{
    readInto(state, longIntroduction(46 * 1024));
}
BENCHMARK(readLongIntroduction)->Unit(benchmark::kMillisecond);

static void readMalformed(benchmark::State &state, const QByteArray &source)
{
    readInto(state, source);
}
BENCHMARK_CAPTURE(readMalformed, nestedGroups,
                  "{\\rtf1 kept" + QByteArray(100'000, '{') + "deep" + QByteArray(100'000, '}') + "after}")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readMalformed, groupsNeverClosed, "{\\rtf1 kept" + QByteArray(100'000, '{') + "deep")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readMalformed, closingBraces, "{\\rtf1 kept}" + QByteArray(100'000, '}'))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readMalformed, groupsInARow, "{\\rtf1 " + QByteArray("{x}").repeated(100'000) + "}")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readMalformed, paragraphMarks, "{\\rtf1 " + QByteArray("\\par").repeated(100'000) + "}")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readMalformed, longControlWord, "{\\rtf1 \\" + QByteArray(100'000, 'a') + " kept}")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readMalformed, longParameter, "{\\rtf1 \\fs" + QByteArray(100'000, '9') + " kept}")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
