// The one exception of the XML layer: a numbered error with a detail text, thrown by value by
// the throwing accessors and the parser so that a loader can read a whole file in one try block.
// The message is built once at construction; what() hands out the same text.
#pragma once

#include <exception>
#include <string>

class XMLError : public std::exception {
public:
    static constexpr int kNodeMissing = 1;           // detail: the child name looked for
    static constexpr int kAttributeMissing = 2;      // detail: the attribute name
    static constexpr int kNodeIndexMissing = 3;      // detail: the position in decimal
    static constexpr int kAttributeIndexMissing = 4; // detail: the position in decimal
    static constexpr int kNotTerminated = 5;         // detail: the element lacking its closing tag
    static constexpr int kNestedTooDeep = 6;         // detail: the element past the depth limit

    XMLError(int code, std::string detail);

    int GetCode() const { return code_; }
    const std::string& GetDetail() const { return detail_; }
    // The message of the code, with the detail in it; "Unknown XML Error" for other codes.
    const std::string& GetErrorText() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    int code_;
    std::string detail_;
    std::string message_;
};
