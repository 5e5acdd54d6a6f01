// The words of the program's command line, searched by exact word.
// On Linux the shell has already split argv, so SetWords takes them as they are; Parse keeps the
// design's single-string splitting (blanks only, double quotes group) for text given as one line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class XCommandLine {
public:
    // Splits text into words: blanks separate, a leading double quote groups up to the next
    // double quote (or the end). nullptr and "" give no words. Always true.
    bool Parse(const char* text);

    // Takes words that are already split (argv without the program name).
    void SetWords(std::vector<std::string> words);

    // Index of the first word equal to word (byte for byte, case-sensitive), or -1.
    int FindArg(std::string_view word) const;

    // The word at index; the empty text when index is negative or past the last word.
    std::string GetArg(int index) const;

    int GetCount() const { return count_; }

private:
    std::vector<std::string> words_;
    int count_ = 0;
};
