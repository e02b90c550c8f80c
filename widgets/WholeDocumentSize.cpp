#include "WholeDocumentSize.h"

#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// How much wider a window is tried each time: a few characters.
constexpr int WidthStep = 8;

} // namespace

QSize wholeDocumentSize(const QTextDocument &document, QSize start, QSize around, QSize room)
{
    room = room.expandedTo(start);
    // Laid out at other widths apart from the one shown, which stays as it is.
    const std::unique_ptr<QTextDocument> copy(document.clone());
    const auto heightAt = [&](int width) {
        copy->setTextWidth(width - around.width());
        return std::max(start.height(), int(std::ceil(copy->size().height())) + around.height());
    };
    if (heightAt(start.width()) <= start.height())
        return start;

    std::optional<QSize> narrowest;
    for (int width = start.width();; width = std::min(room.width(), width + WidthStep)) {
        const int height = heightAt(width);
        if (height <= room.height()) {
            if (!narrowest)
                narrowest = QSize(width, height);
            if (height <= std::max(width, start.height()))
                return {width, height};
        }
        if (width == room.width())
            break;
    }
    return narrowest.value_or(room);
}
