#include "XCommandLine.h"

#include <cstring>

namespace {

struct WordSpan {
    const char* begin = nullptr;
    const char* end = nullptr;
};

// Finds the word at or after cursor; false when none is left. cursor moves past the word's end
// character, or to nullptr when the word ran to the end of the text.
bool NextWord(const char*& cursor, WordSpan& word)
{
    if (cursor == nullptr || *cursor == '\0') {
        return false;
    }
    while (*cursor == ' ') {
        ++cursor;
    }
    if (*cursor == '\0') {
        return false;
    }
    const char terminator = *cursor == '"' ? '"' : ' ';
    if (terminator == '"') {
        ++cursor;
    }
    word.begin = cursor;
    const char* stop = std::strchr(cursor, terminator);
    if (stop == nullptr) {
        word.end = cursor + std::strlen(cursor);
        cursor = nullptr;
    } else {
        word.end = stop;
        cursor = stop + 1;
    }
    return true;
}

} // namespace

bool XCommandLine::Parse(const char* text)
{
    words_.clear();
    count_ = 0;
    WordSpan word;
    for (const char* cursor = text; NextWord(cursor, word);) {
        ++count_;
    }
    words_.reserve(static_cast<std::size_t>(count_));
    for (const char* cursor = text; NextWord(cursor, word);) {
        words_.emplace_back(word.begin, word.end);
    }
    return true;
}

void XCommandLine::SetWords(std::vector<std::string> words)
{
    words_ = std::move(words);
    count_ = static_cast<int>(words_.size());
}

int XCommandLine::FindArg(std::string_view word) const
{
    for (int i = 0; i < count_; ++i) {
        if (words_[static_cast<std::size_t>(i)] == word) {
            return i;
        }
    }
    return -1;
}

std::string XCommandLine::GetArg(int index) const
{
    if (index < 0 || index >= count_) {
        return {};
    }
    return words_[static_cast<std::size_t>(index)];
}
