#pragma once

#include "DataFile.h"
#include "TemplateFormat.h"

#include <span>
#include <string>
#include <string_view>

namespace report {

// Removes unfilled field slots and section bodies (with their delimiters) from
// merged text; a delimiter without its partner goes alone.
std::string stripReserved(std::string_view text, TemplateKind kind);

// Where a slot stands in text, searching from `from`, or npos. Slots are taken
// pair by pair, so the delimiters of two neighbouring slots around literal
// text never read as a slot of their own.
size_t findSlot(std::string_view text, size_t from, std::string_view slot);

// Fills every slot that one of the fields names with that field's value; of
// fields with the same name the first wins. Inserted values are not searched
// again, so a value holding a slot neither loops nor gets filled. `scratch`
// only lends its memory.
void fillSlots(std::string& text, std::span<const NextField> fields, std::string& scratch);

} // namespace report
