/*
 * Holds campaign texts by id, read from "string" elements with written line breaks converted.
 */
#include "StringTable.h"

#include "XString.h"
#include "XXMLNode.h"

std::string StringTable::ConvertLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find("\\n"); at != std::string_view::npos;
         at = text.find("\\n", from)) {
        out.append(text.substr(from, at - from));
        from = at + 2;
        // A pair at the very end adds no break: a, backslash-n, b, backslash-n becomes "a", a
        // newline, "b".
        if (from < text.size()) {
            out += '\n';
        }
    }
    out.append(text.substr(from));
    return out;
}

void StringTable::Load(const XXMLNode& strings)
{
    for (const auto& child : strings.Children()) {
        if (child->name == "string") {
            const int id = StringToInt(child->GetAttribute("id")->value);
            // emplace leaves an existing id untouched, so the first text of an id stays.
            strings_.emplace(id, ConvertLineBreaks(child->text));
        }
    }
}

std::string StringTable::GetString(int id) const
{
    const auto found = strings_.find(id);
    return found == strings_.end() ? std::string() : found->second;
}
