// Reading of XXMLNode. Every element is read in place from offsets into the one document text:
// a child is the text from its start tag through the first closing tag of its name, and what
// follows its last child becomes its text. Closing tags are indexed once per document, so
// finding one costs a lookup instead of a scan, and the whole read stays linear in the text.
#include "XXMLNode.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

namespace {

using Size = std::string_view::size_type;
constexpr Size npos = std::string_view::npos;

struct XMLEntity {
    std::string_view text;
    char character;
};

// Tried in this order at every '&'; entities not listed stay as written.
constexpr std::array<XMLEntity, 10> XMLEntityTable{{
    {"&lt;", '<'},
    {"&#38;#60;", '<'},
    {"&gt;", '>'},
    {"&#62;", '>'},
    {"&amp;", '&'},
    {"&#38;&#38;", '&'},
    {"&apos;", '\''},
    {"&#39;", '\''},
    {"&quot;", '"'},
    {"&#34;", '"'},
}};

std::string DecodeEntities(std::string_view text)
{
    Size amp = text.find('&');
    if (amp == npos) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    Size copied = 0;
    while (amp != npos) {
        out.append(text, copied, amp - copied);
        const std::string_view rest = text.substr(amp);
        const auto entity =
            std::find_if(XMLEntityTable.begin(), XMLEntityTable.end(),
                         [&](const XMLEntity& e) { return rest.starts_with(e.text); });
        if (entity != XMLEntityTable.end()) {
            out += entity->character;
            copied = amp + entity->text.size();
        } else {
            out += '&';
            copied = amp + 1;
        }
        amp = text.find('&', copied);
    }
    out.append(text, copied, text.size() - copied);
    return out;
}

// The name is what stands between "<" and the first ">", up to the first blank, or when there
// is none up to the first "/". Tabs and line breaks do not end it.
std::string_view ElementName(std::string_view tag)
{
    std::string_view inner = tag.substr(1);
    inner = inner.substr(0, inner.find('>'));
    const Size blank = inner.find(' ');
    if (blank != npos) {
        return inner.substr(0, blank);
    }
    return inner.substr(0, inner.find('/'));
}

bool IsMarkupToSkip(std::string_view tag)
{
    return tag.starts_with("<?") || tag.starts_with("<!--");
}

constexpr std::string_view kCDataOpen = "<![CDATA[";

// Elements of the game's files mostly hold a few attributes and children: room for them at
// once saves the regrowing, which costs more than the parse itself.
constexpr std::size_t kFirstReserve = 4;

} // namespace

class XXMLParser {
public:
    explicit XXMLParser(std::string_view document) : doc_(document) { IndexClosingTags(); }

    void ParseDocument(XXMLNode& node)
    {
        const Size limit = doc_.size();
        Size pos = 0;
        while (true) {
            const Size open = doc_.find('<', pos);
            if (open == npos) {
                throw XMLError(XMLError::kNotTerminated, std::string(node.name));
            }
            const Size end = TagEnd(open, limit);
            const std::string_view tag = doc_.substr(open, end - open + 1);
            if (!IsMarkupToSkip(tag)) {
                ParseElement(node, tag, end + 1, limit, 0);
                return;
            }
            pos = end + 1;
        }
    }

private:
    // Fills node from its start tag; its content starts at contentBegin and its closing tag is
    // looked for before limit.
    void ParseElement(XXMLNode& node, std::string_view tag, Size contentBegin, Size limit,
                      int depth)
    {
        node.name = ElementName(tag);
        ParseAttributes(node, tag);
        if (tag.find("/>") != npos) {
            return;
        }
        const Size close = FindClosingTag(node.name, contentBegin, limit);
        if (close == npos) {
            throw XMLError(XMLError::kNotTerminated, node.name);
        }
        ParseContent(node, contentBegin, close, depth);
    }

    void ParseContent(XXMLNode& node, Size begin, Size end, int depth)
    {
        const std::string_view content = doc_.substr(begin, end - begin);
        if (content.find('<') != npos && content.find('>') != npos) {
            node.text = DecodeEntities(ParseChildren(node, begin, end, depth));
        } else {
            node.text = DecodeEntities(content);
        }
    }

    // Takes the children and CDATA sections out of [begin, end) and returns what follows the
    // last of them. Text before or between children is not kept.
    std::string_view ParseChildren(XXMLNode& node, Size begin, Size end, int depth)
    {
        Size pos = begin;
        while (true) {
            const Size open = doc_.find('<', pos);
            if (open == npos || open >= end) {
                break;
            }
            const Size tagEnd = TagEnd(open, end);
            const std::string_view tag = doc_.substr(open, tagEnd - open + 1);
            pos = tagEnd + 1;
            if (tag.starts_with(kCDataOpen)) {
                const std::string_view inner = tag.substr(kCDataOpen.size());
                node.cdata.emplace_back(inner.substr(0, inner.find("]]>")));
            } else if (IsMarkupToSkip(tag)) {
                continue;
            } else if (tag.find("/>") != npos) {
                ParseElement(*NewChild(node, tag, depth), tag, pos, end, depth + 1);
            } else {
                const std::string_view childName = ElementName(tag);
                const Size close = FindClosingTag(childName, pos, end);
                if (close == npos) {
                    continue; // an unclosed tag is passed over
                }
                XXMLNode& child = *NewChild(node, tag, depth);
                child.name = childName;
                ParseAttributes(child, tag);
                ParseContent(child, pos, close, depth + 1);
                pos = close + childName.size() + 3;
            }
        }
        return doc_.substr(pos, end - pos);
    }

    XXMLNode* NewChild(XXMLNode& parent, std::string_view tag, int parentDepth)
    {
        if (parentDepth + 1 > XXMLNode::kMaxDepth) {
            throw XMLError(XMLError::kNestedTooDeep, std::string(ElementName(tag)));
        }
        if (parent.children_.empty()) {
            parent.children_.reserve(kFirstReserve);
        }
        parent.children_.push_back(std::make_unique<XXMLNode>());
        return parent.children_.back().get();
    }

    // Only name="value" is an attribute: no blanks around "=", double quotes only.
    static void ParseAttributes(XXMLNode& node, std::string_view tag)
    {
        const Size blank = tag.find(' ');
        if (blank == npos) {
            return;
        }
        Size pos = tag.find_first_not_of(' ', blank);
        while (pos != npos && pos < tag.size() && tag[pos] != '/' && tag[pos] != '>') {
            const Size firstQuote = tag.find('"', pos);
            const Size secondQuote = firstQuote == npos ? npos : tag.find('"', firstQuote + 1);
            if (secondQuote == npos) {
                return; // no complete value follows, so no further attribute can
            }
            AddAttributeFromText(node, tag.substr(pos, secondQuote - pos + 1));
            pos = secondQuote + 1;
            if (pos < tag.size() && tag[pos] == ' ') {
                ++pos;
            }
        }
    }

    // The text runs from the name to the closing quote of the value; without "=" it is dropped.
    static void AddAttributeFromText(XXMLNode& node, std::string_view text)
    {
        const Size equals = text.find('=');
        if (equals == npos) {
            return;
        }
        const Size nameStart = text.find_first_not_of(' ');
        const Size valueBegin = equals + 2;
        const Size valueEnd = text.size() - 1;
        const std::string_view value = valueBegin < valueEnd
                                           ? text.substr(valueBegin, valueEnd - valueBegin)
                                           : std::string_view();
        if (node.attributes_.empty()) {
            node.attributes_.reserve(kFirstReserve);
        }
        node.attributes_.push_back(std::make_unique<XXMLAttribute>(XXMLAttribute{
            std::string(text.substr(nameStart, equals - nameStart)), DecodeEntities(value)}));
    }

    // The offset of the tag's last character, below limit. CDATA, "<?" and comments end at
    // their own terminators; other tags at the first ">" outside double quotes; an unended tag
    // runs to the limit.
    Size TagEnd(Size open, Size limit)
    {
        const std::string_view rest = doc_.substr(open, limit - open);
        std::string_view terminator;
        if (rest.starts_with(kCDataOpen)) {
            terminator = "]]>";
        } else if (rest.starts_with("<?")) {
            terminator = "?>";
        } else if (rest.starts_with("<!--")) {
            terminator = "-->";
        }
        if (!terminator.empty()) {
            const Size found = rest.find(terminator);
            return found == npos ? limit - 1 : open + found + terminator.size() - 1;
        }
        Size pos = open;
        while (pos < limit) {
            const char c = doc_[pos];
            if (c == '>') {
                return pos;
            }
            if (c == '"') {
                const Size quote = NextQuote(pos + 1);
                pos = (quote == npos || quote >= limit) ? pos + 1 : quote + 1;
            } else {
                ++pos;
            }
        }
        return limit - 1;
    }

    // The first '"' at or after from, remembered so that an unpaired quote is searched for
    // once rather than once per tag behind it.
    Size NextQuote(Size from)
    {
        if (from < quoteFrom_ || from > quoteAt_) {
            quoteFrom_ = from;
            quoteAt_ = doc_.find('"', from);
        }
        return quoteAt_;
    }

    // Every "</name>" of the document by name, in document order. A key holding '<' is left
    // out: such keys overlap ("</b</b</b>" gives one per "</", all ending at the same '>'), so
    // indexing them would hash a quadratic amount of text; an element whose name holds '<'
    // therefore counts as unclosed. The keys kept are disjoint, so hashing them is linear.
    void IndexClosingTags()
    {
        Size greater = 0;
        for (Size at = doc_.find("</"); at != npos; at = doc_.find("</", at + 2)) {
            if (greater != npos && greater < at + 2) {
                greater = doc_.find('>', at + 2);
            }
            if (greater == npos) {
                break;
            }
            const std::string_view name = doc_.substr(at + 2, greater - at - 2);
            if (name.find('<') == npos) {
                closingTags_[name].offsets.push_back(at);
            }
        }
    }

    // The first "</" + name + ">" that begins at or after from and ends at or before limit.
    // Lookups come in document order, so each name's cursor mostly just moves on.
    Size FindClosingTag(std::string_view elementName, Size from, Size limit)
    {
        const auto found = closingTags_.find(elementName);
        if (found == closingTags_.end()) {
            return npos;
        }
        ClosingTags& tags = found->second;
        if (tags.cursor > 0 && tags.offsets[tags.cursor - 1] >= from) {
            tags.cursor = static_cast<std::size_t>(
                std::lower_bound(tags.offsets.begin(), tags.offsets.end(), from) -
                tags.offsets.begin());
        }
        while (tags.cursor < tags.offsets.size() && tags.offsets[tags.cursor] < from) {
            ++tags.cursor;
        }
        if (tags.cursor == tags.offsets.size() ||
            tags.offsets[tags.cursor] + elementName.size() + 3 > limit) {
            return npos;
        }
        return tags.offsets[tags.cursor];
    }

    struct ClosingTags {
        std::vector<Size> offsets; // in document order
        std::size_t cursor = 0;    // no offset before it is at or after the last lookup's start
    };

    std::string_view doc_;
    std::unordered_map<std::string_view, ClosingTags> closingTags_;
    Size quoteFrom_ = npos;
    Size quoteAt_ = npos;
};

void XXMLNode::Parse(std::string_view document)
{
    XXMLNode parsed;
    XXMLParser(document).ParseDocument(parsed);
    *this = std::move(parsed);
}
