#pragma once

#include "Engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace report {

enum class TemplateKind { Rtf, Plain };

// A field slot is the field name between two of these bytes.
inline constexpr char slotDelimiter = '\x0b';

// One above the highest section level of a kind: data levels must stay below it.
constexpr int sectionLimit(TemplateKind kind) {
    return kind == TemplateKind::Rtf ? 9 : 8;
}
std::string_view lineBreak(TemplateKind kind);
std::string_view pageBreak(TemplateKind kind);

// Input files are read as text: carriage returns vanish and Ctrl-Z ends the file.
std::string textFromBytes(std::string_view bytes);

struct PreparedTemplate {
    TemplateKind kind = TemplateKind::Plain;
    std::string text; // literal text, field slots and section characters
    // The slots of the fields marked "#PNG=name#": their values name picture
    // files, and an RTF report gets the pictures (Picture.h).
    std::vector<std::string> pictures;
};

// Turns the template's text (already read as text) into its prepared form.
// Raises Varnex_Error when a marker is not closed.
PreparedTemplate prepareTemplate(std::string text, const BuildOptions& options = {});

} // namespace report
