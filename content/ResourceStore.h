#pragma once

// The content embedded in the executable: pages, introductions, the verse
// index, the style sheet and the images, each a read-only block of bytes
// named by its type and an upper-case name. Lookups give the name in any
// ASCII case ("s0", "search", "left_header_GIF").

#include <QByteArray>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ResourceStore {

constexpr int RT_HTML = 23; // pages, introductions, verse index, style sheet
constexpr int RT_IMAGE = 2110; // the pages' pictures

// A lookup that found nothing; the message is "Resource <name> not found"
// with the name as it was asked for.
class ResourceNotFound : public std::runtime_error
{
public:
    explicit ResourceNotFound(std::string_view name);
};

// The resource's bytes, or nothing. The bytes live as long as the program and
// are not copied.
std::optional<QByteArray> find(int type, std::string_view name);

// The picture of that name (an RT_IMAGE resource) drawn at twice the size,
// which a screen of twice the density shows in its place; nothing for a name
// with no such drawing. Kept apart from the store: it is not a resource.
std::optional<QByteArray> findDoubleSizeDrawing(std::string_view name);

// As find, but a missing resource throws ResourceNotFound.
QByteArray load(int type, std::string_view name);

// The text's lines: split at CR LF, a lone CR and a lone LF, line ends
// dropped, reading stops at the first NUL, a last line without a line end is
// kept.
std::vector<std::string> splitLines(std::string_view text);

// The RT_HTML resource of that name read as lines; throws ResourceNotFound.
std::vector<std::string> readLines(std::string_view name);

} // namespace ResourceStore
