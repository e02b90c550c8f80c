#include "HtmlTextRange.h"

#include <stdexcept>

namespace {

// The document's ranges, in the isolated world where only the program's
// scripts run, keyed by number. A new document starts with none.
const char16_t CreateScript[] = uR"js(
(() => {
    if (!document.body)
        return null;
    const store = globalThis.hostTextRanges || (globalThis.hostTextRanges = {ranges: new Map(), last: 0});
    const range = document.createRange();
    range.selectNodeContents(document.body);
    store.ranges.set(++store.last, range);
    return store.last;
})()
)js";

// Each function takes the range first; a range the store does not know
// answers null, which fails the call.
const char16_t FunctionsScript[] = uR"js(
(() => {
    const isBlank = c => c === ' ' || c === '\t' || c === '\n' || c === '\r' || c === '\f';
    // One UTF-16 unit for one, so that positions in the folded text are
    // positions in the page's text.
    const fold = c => { const lower = c.toLowerCase(); return lower.length === 1 ? lower : c; };

    return {
        findText(range, wanted) {
            let needle = '';
            for (let i = 0, blank = false; i < wanted.length; ++i) {
                const c = wanted[i];
                if (isBlank(c)) {
                    if (!blank)
                        needle += ' ';
                    blank = true;
                } else {
                    needle += fold(c);
                    blank = false;
                }
            }
            if (needle.length === 0)
                return false;

            // The range's displayed text, folded, with where each character
            // came from. Text in elements that are not laid out (scripts,
            // style sheets, hidden parts) is not displayed.
            const laidOut = new Map();
            const isLaidOut = element => {
                let answer = laidOut.get(element);
                if (answer === undefined) {
                    answer = element !== null && element.getClientRects().length > 0;
                    laidOut.set(element, answer);
                }
                return answer;
            };
            const common = range.commonAncestorContainer;
            const walker = document.createTreeWalker(
                common.nodeType === Node.TEXT_NODE ? common.parentNode : common, NodeFilter.SHOW_TEXT);
            const nodes = [], nodeOf = [], offsetOf = [];
            const text = [];
            let blank = false;
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                if (!range.intersectsNode(node) || !isLaidOut(node.parentElement))
                    continue;
                const data = node.data;
                const from = node === range.startContainer ? range.startOffset : 0;
                const to = node === range.endContainer ? range.endOffset : data.length;
                nodes.push(node);
                const index = nodes.length - 1;
                for (let i = from; i < to; ++i) {
                    const c = data[i];
                    if (isBlank(c)) {
                        if (blank)
                            continue;
                        blank = true;
                        text.push(' ');
                    } else {
                        blank = false;
                        text.push(fold(c));
                    }
                    nodeOf.push(index);
                    offsetOf.push(i);
                }
            }

            const at = text.join('').indexOf(needle);
            if (at < 0)
                return false;
            const last = at + needle.length - 1;
            range.setStart(nodes[nodeOf[at]], offsetOf[at]);
            range.setEnd(nodes[nodeOf[last]], offsetOf[last] + 1);
            return true;
        },

        select(range) {
            const selection = window.getSelection();
            selection.removeAllRanges();
            selection.addRange(range.cloneRange());
            return true;
        },

        scrollIntoView(range, keepPageTop) {
            const lines = range.getClientRects();
            const line = lines.length > 0 ? lines[0] : range.getBoundingClientRect();
            // A table row starts above its text where a cell beside it is
            // taller (a verse's marker sits in the middle of its row), so
            // the row's top is what comes to the top of the view.
            const start = range.startContainer;
            const element = start.nodeType === Node.ELEMENT_NODE ? start : start.parentElement;
            const row = element && element.closest('tr');
            const top = row ? row.getBoundingClientRect().top : line.top;
            const across = line.left < 0 || line.right > window.innerWidth ? line.left : 0;
            const down = keepPageTop && top + window.scrollY <= window.innerHeight / 2 ? -window.scrollY : top;
            window.scrollBy({left: across, top: down, behavior: 'instant'});
            return true;
        },

        focusEnclosingRow(range) {
            const start = range.startContainer;
            const element = start.nodeType === Node.ELEMENT_NODE ? start : start.parentElement;
            if (!element)
                return false;
            const target = element.closest('tr') || element;
            // Focusable by the program only, never by Tab. A focused row is
            // read by its name, and the engine names none from its text.
            if (!target.hasAttribute('tabindex'))
                target.setAttribute('tabindex', '-1');
            target.setAttribute('aria-label', target.innerText.replace(/\s+/g, ' ').trim());
            target.focus({preventScroll: true});
            return document.activeElement === target;
        },
    };
})()
)js";

} // namespace

THTMLTextRange::THTMLTextRange(const TDocumentScript &script, int id)
    : m_script(script)
    , m_id(id)
{
}

THTMLTextRange THTMLTextRange::spanningBody(const TDocumentScript &script)
{
    bool isNumber = false;
    const int id = script.run(QString::fromUtf16(CreateScript)).toInt(&isNumber);
    if (!isNumber)
        throw std::runtime_error("The page gave no text range");
    return THTMLTextRange(script, id);
}

QVariant THTMLTextRange::call(const QString &function, const QString &arguments) const
{
    // The functions are set up anew each time, which costs less than a
    // round trip to keep them.
    return m_script.run(QStringLiteral("(() => { const range = globalThis.hostTextRanges"
                                       " && globalThis.hostTextRanges.ranges.get(%1);"
                                       " return range ? (%2).%3(range%4) : null; })()")
                            .arg(m_id)
                            .arg(QString::fromUtf16(FunctionsScript), function,
                                 arguments.isEmpty() ? QString() : QStringLiteral(", ") + arguments));
}

bool THTMLTextRange::findText(const QString &text)
{
    const QVariant found = call(QStringLiteral("findText"), TDocumentScript::literal(text));
    if (found.typeId() != QMetaType::Bool)
        throw std::runtime_error("The page gave no answer to a search");
    return found.toBool();
}

void THTMLTextRange::select() const
{
    call(QStringLiteral("select"));
}

void THTMLTextRange::scrollIntoView() const
{
    call(QStringLiteral("scrollIntoView"), QStringLiteral("false"));
}

void THTMLTextRange::scrollIntoViewBelowPageTop() const
{
    call(QStringLiteral("scrollIntoView"), QStringLiteral("true"));
}

void THTMLTextRange::focusEnclosingRow() const
{
    call(QStringLiteral("focusEnclosingRow"));
}
