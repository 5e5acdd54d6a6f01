/*
 * Builds the message of an XMLError from its code and detail once, in the constructor, so that
 * what() and GetErrorText return a stored string.
 */
#include "XMLError.h"

#include "XXMLNode.h"

#include <utility>

namespace {

std::string MessageFor(int code, const std::string& detail)
{
    switch (code) {
    case XMLError::kNodeMissing:
        return "The node '" + detail + "' does not exist";
    case XMLError::kAttributeMissing:
        return "The attribute '" + detail + "' does not exist";
    case XMLError::kNodeIndexMissing:
        return "The node index " + detail + " does not exist";
    case XMLError::kAttributeIndexMissing:
        return "The attribute index " + detail + " does not exist";
    case XMLError::kNotTerminated:
        return "The node " + detail + " does not seem to be terminated properly";
    case XMLError::kNestedTooDeep:
        // The depth limit is written in decimal from XXMLNode::kMaxDepth, so the message follows
        // any change to it.
        return "The node " + detail + " is nested more than " +
               std::to_string(XXMLNode::kMaxDepth) + " levels deep";
    default:
        return "Unknown XML Error";
    }
}

} // namespace

// message_ is declared after code_ and detail_, so both are set before MessageFor runs; it reads
// detail_, not the moved-from argument.
XMLError::XMLError(int code, std::string detail)
    : code_(code), detail_(std::move(detail)), message_(MessageFor(code_, detail_))
{
}
