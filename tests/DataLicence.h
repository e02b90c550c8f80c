#pragma once

// The scripture data's licence and credits as the installed data package's
// own files give them. The test that includes this is built with
// QURAN_DATA_DIR, the package's folder.

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

// The licence as the package's licence file titles it: its first line with
// text.
inline QString dataLicenceTitle()
{
    QFile licenceFile(QStringLiteral(QURAN_DATA_DIR "/LICENSE.txt"));
    if (!licenceFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString title;
    while (title.isEmpty() && !licenceFile.atEnd())
        title = QString::fromUtf8(licenceFile.readLine()).simplified();
    return title;
}

// One bullet of the "Data Source" section of the package's README: the text
// ("Bengali translation"), who made it (empty for none), and the link to
// where it was taken from.
struct PackageCredit {
    QString text;
    QString translator;
    QString sourceName;
    QString sourceUrl;
};

// Every bullet of that section, read here on their own rather than by the
// content generator, so that a fault of the generator's reader shows.
inline QList<PackageCredit> packageCredits()
{
    QFile readme(QStringLiteral(QURAN_DATA_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression Bullet(
        QStringLiteral(R"(^\* The (.+) is (?:authored by (.+), and it's sourced from|from) \[(.+)\]\((.+)\)\.$)"));
    QList<PackageCredit> credits;
    bool inSection = false;
    while (!readme.atEnd()) {
        const QString line = QString::fromUtf8(readme.readLine()).trimmed();
        if (line.startsWith(u'#'))
            inSection = line == QLatin1StringView("## Data Source");
        else if (const QRegularExpressionMatch bullet = Bullet.match(line); inSection && bullet.hasMatch())
            credits.append({bullet.captured(1), bullet.captured(2), bullet.captured(3), bullet.captured(4)});
    }
    return credits;
}

// Tanzil's page of translations, which its terms ask whoever uses more than
// three of its translations to link back to.
inline const QString TanzilTranslationsPage = QStringLiteral("https://tanzil.net/trans/");

// What a credit gets wrong against the package's own list, one entry a
// fault. Each text is to be credited as "<text> by <translator>, from
// <source>" ("<text>, from <source>" where the package names no one),
// followed by " (<address>)" where withAddresses; a "<language>
// translation by <name>," must name that translation's translator, or part
// of the package's credit of it ("Saheeh International"); and where more
// than three texts come from Tanzil's translations, its page is linked.
inline QStringList creditFaults(const QString &creditText, bool withAddresses)
{
    const QString credit = creditText.simplified();
    const QList<PackageCredit> credits = packageCredits();
    if (credits.isEmpty())
        return {QStringLiteral("the package's README lists no data source")};

    QStringList faults;
    qsizetype fromTanzil = 0;
    for (const PackageCredit &text : credits) {
        QString expected = text.text
            + (text.translator.isEmpty() ? QString() : QStringLiteral(" by ") + text.translator)
            + QStringLiteral(", from ") + text.sourceName;
        if (withAddresses)
            expected += QStringLiteral(" (") + text.sourceUrl + QStringLiteral(")");
        if (!credit.contains(expected))
            faults.append(QStringLiteral("does not say \"") + expected + QStringLiteral("\""));
        fromTanzil += text.sourceUrl.startsWith(TanzilTranslationsPage);
    }

    static const QRegularExpression NamedTranslator(QStringLiteral(R"(\b(\w+ translation) by ([^,;]+),)"));
    for (const QRegularExpressionMatch &named : NamedTranslator.globalMatch(credit)) {
        const auto text = std::find_if(credits.begin(), credits.end(),
                                       [&](const PackageCredit &line) { return line.text == named.captured(1); });
        if (text == credits.end() || text->translator.isEmpty() || !text->translator.contains(named.captured(2)))
            faults.append(QStringLiteral("names a translator the package does not: \"") + named.captured(0)
                          + QStringLiteral("\""));
    }

    static const QRegularExpression TanzilLink(QRegularExpression::escape(TanzilTranslationsPage)
                                               + QStringLiteral("(?![\\w.])"));
    if (fromTanzil > 3 && !TanzilLink.match(credit).hasMatch())
        faults.append(QStringLiteral("does not link Tanzil's translations page ") + TanzilTranslationsPage);
    return faults;
}
