// The campaign's texts by id. Each text is stored with its written "\n" pairs turned into line
// breaks; the first text of an id wins, and an unknown id reads as the empty text.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

class XXMLNode;

class StringTable {
public:
    // Every two-character backslash-n becomes a line break, except one that ends the text,
    // which is dropped.
    static std::string ConvertLineBreaks(std::string_view text);

    // Adds each "string" child of the element: attribute "id" (decimal prefix; throws
    // XMLError when missing) and its converted text. Ids already present keep their text.
    void Load(const XXMLNode& strings);
    // The text of id; "" when the table has none.
    std::string GetString(int id) const;
    bool HasString(int id) const { return strings_.count(id) != 0; }
    std::size_t Size() const { return strings_.size(); }
    void Clear() { strings_.clear(); }

private:
    std::map<int, std::string> strings_;
};
