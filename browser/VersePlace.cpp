/*
 * Finds which verse row is at the top of a page's view and scrolls a given row back there. The
 * script text defines helpers that close over one another and publishes two of them on `window`;
 * the C++ functions reach only those two, by name. Both sides therefore have to use the same
 * script world, since globals set in one are not visible in another. Positions are measured from
 * the live layout at each call, so they hold after a zoom or a change of font.
 */
#include "VersePlace.h"

#include "DocumentScript.h"

#include <QWebEnginePage>
#include <QWebEngineScript>

QString versePlaceScript(const QString &arabicRun)
{
    // With a 24 px Arabic run the room is 6 px. `showAtTop` leaves a row's top at 6, and a row
    // above it ending there fails the strict `>` in `topVerse`, so the verse just shown is the one
    // found again. `into` is a fraction because row heights change with the layout: a 400 px row
    // scrolled 100 px past gives 0.25, and if it grows to 600 px `goBackTo` starts the view 150 px
    // into it.
    return QStringLiteral(R"js(
    // A verse row is a table row whose marker cell reads "[chapter:verse]".
    const verses = () => Array.from(document.querySelectorAll('td > font'))
        .map(font => ({marker: font.textContent.trim(), row: font.closest('tr')}))
        .filter(verse => /^\[\d+:\d+\]$/.test(verse.marker));
    // A verse brought to the top keeps this much room above its row: the
    // Arabic face's highest marks rise up to 0.22 em over its ascent, over
    // the top of the row's first line.
    const markRoom = () => {
        const arabic = document.querySelector(%1);
        return arabic ? 0.25 * parseFloat(getComputedStyle(arabic).fontSize) : 0;
    };
    // The verse at the top of the view: the first whose row reaches below
    // the room above a verse brought there. None at the page's top.
    const topVerse = () => {
        if (window.scrollY <= 0)
            return null;
        const room = markRoom();
        return verses().find(verse => verse.row.getBoundingClientRect().bottom > room) || null;
    };
    const showAtTop = row => window.scrollBy(0, row.getBoundingClientRect().top - markRoom());
    window.velmoraTopVerse = () => {
        const verse = topVerse();
        return verse ? verse.marker : '';
    };
    window.velmoraShowVerseAtTop = marker => {
        const verse = verses().find(verse => verse.marker === marker);
        if (verse)
            showAtTop(verse.row);
    };

    // Where the view is: the page's top, the verse at the top and how far
    // into it, or failing a verse how far down the page.
    const placeNow = () => {
        if (window.scrollY <= 0)
            return {top: true};
        const verse = topVerse();
        if (verse) {
            // A row the view shows from its top (the locator leaves it at
            // the view's very top) comes back whole; one the reader has
            // scrolled into comes back as far into it.
            const box = verse.row.getBoundingClientRect();
            return {row: verse.row, into: box.top >= -1 || box.height <= 0 ? 0 : -box.top / box.height};
        }
        return {scroll: window.scrollY / Math.max(1, document.documentElement.scrollHeight)};
    };
    const goBackTo = place => {
        if (place.top) {
            window.scrollTo(0, 0);
        } else if (place.row && place.into === 0) {
            showAtTop(place.row);
        } else if (place.row) {
            const box = place.row.getBoundingClientRect();
            window.scrollBy(0, box.top + place.into * box.height);
        } else {
            window.scrollTo(0, place.scroll * document.documentElement.scrollHeight);
        }
    };)js")
        .arg(TDocumentScript::literal(arabicRun));
}

// The result comes later, through the callback, so `answer` is captured by copy and whatever it
// refers to must still exist then.
void findPageTopVerse(QWebEnginePage *page, const std::function<void(const QString &)> &answer)
{
    page->runJavaScript(QStringLiteral("window.velmoraTopVerse ? window.velmoraTopVerse() : ''"),
                        QWebEngineScript::ApplicationWorld,
                        [answer](const QVariant &marker) { answer(marker.toString()); });
}

void showPageVerseAtTop(QWebEnginePage *page, const QString &marker)
{
    // The marker must include its brackets, as the comparison is exact; one that matches no row
    // leaves the scroll position alone. If a marker occurs twice, the first row in document order
    // is taken.
    page->runJavaScript(QStringLiteral("window.velmoraShowVerseAtTop && window.velmoraShowVerseAtTop(%1)")
                            .arg(TDocumentScript::literal(marker)),
                        QWebEngineScript::ApplicationWorld);
}
