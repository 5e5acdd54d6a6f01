/*
 * Checks the typed form and the contest record, then builds the score request address.
 * EvaluateSubmission holds the rules and BuildSubmissionAddress the format, and neither has side
 * effects. SubmitScore reads the record and gets the host, then shows the messages and opens the
 * address through the platform hooks.
 */
#include "ScoreSubmission.h"

#include "Hooks.h"
#include "WebAddresses.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kContestValueOffset = 6429;
constexpr const char* kCaption = "3D Corvanta";
constexpr const char* kDefaultHost = "127.0.0.1";

std::string Bounded(std::string_view text)
{
    // Keeps the first 100 characters; a shorter text passes unchanged.
    return std::string(text.substr(0, SubmissionForm::kMaxTextLength));
}

std::string Hex(std::int32_t value)
{
    char text[16];
    // Converting through uint32_t prints a negative word as its two's-complement bits, so -1
    // becomes "0xffffffff". The 16-byte buffer holds "0x", eight digits and the terminator.
    std::snprintf(text, sizeof text, "0x%x",
                  static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return text;
}

} // namespace

SubmissionDisplay DescribeContestRecord(const std::optional<ContestRecord>& record)
{
    if (!record || record->ShownScore() <= 0)
        return {"0", "None"};
    return {std::to_string(record->ShownScore()), record->DisplayText()};
}

SubmissionOutcome EvaluateSubmission(const std::optional<ContestRecord>& record,
                                     const SubmissionForm& form, std::string_view host)
{
    SubmissionOutcome outcome;
    // The texts are cut before the checks, so the address is built from the same cut texts that
    // were checked.
    const SubmissionForm typed{Bounded(form.name), Bounded(form.country), Bounded(form.email)};
    if (typed.name.empty())
        outcome.messages.push_back("Please input your name!");
    if (typed.country.empty())
        outcome.messages.push_back("Please input your country!");
    if (typed.email.empty())
        outcome.messages.push_back("Please input your email!");
    // All empty-box messages are gathered before returning, so an empty form yields three of them,
    // in name, country, email order. The score is looked at only once every box is filled.
    if (!outcome.messages.empty())
        return outcome;
    if (!record || record->ShownScore() <= 0) {
        outcome.messages.push_back("Sorry,your score is too low.");
        return outcome;
    }
    outcome.address = BuildSubmissionAddress(*record, typed, host);
    return outcome;
}

std::string BuildSubmissionAddress(const ContestRecord& record, const SubmissionForm& form,
                                   std::string_view host)
{
    // The sum is taken in unsigned arithmetic, so a large id wraps instead of overflowing a signed
    // int. For example, id 1 gives 6430, written "0x191e".
    const auto first = static_cast<std::int32_t>(static_cast<std::uint32_t>(record.contestId) +
                                                 kContestValueOffset);
    std::string address = "http://";
    address += host;
    address += "/cgi-bin/score.pl?encrypt";
    for (const std::int32_t word :
         {first, record.doubledScore, record.tripledScore, record.lessenedScore}) {
        address += '&';
        address += Hex(word);
    }
    const std::string letters = record.LetterText();
    for (const std::string_view text :
         {std::string_view(letters), std::string_view(form.name), std::string_view(form.country),
          std::string_view(form.email)}) {
        address += '&';
        // Each text is cut again here because the function is also callable directly. A name "Ann
        // & Co" is sent as "Ann%20%26%20Co", so its '&' cannot start a new field.
        address += PercentEncode(Bounded(text));
    }
    return address;
}

std::string PercentEncode(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Reserves the worst case of three output bytes per input byte.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            // The high and low nibbles pick the two digits, so a blank (0x20) becomes "%20" and
            // byte 0xE9 becomes "%E9".
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
        }
    }
    return out;
}

std::string TournamentServiceHost()
{
    return TournamentHost(kDefaultHost);
}

SubmissionOutcome SubmitScore(const SubmissionForm& form)
{
    SubmissionOutcome outcome =
        EvaluateSubmission(ReadContestRecord(), form, TournamentServiceHost());
    for (const std::string& message : outcome.messages)
        platform::ShowMessageBox(
            {message, kCaption, platform::MessageButtons::Ok, platform::MessageResultOk});
    // The browser is opened only when every check passed. A failed open is reported on stderr and
    // leaves opened false.
    if (outcome.address) {
        outcome.opened = platform::OpenDocument(*outcome.address);
        if (!outcome.opened)
            std::fprintf(stderr, "could not open %s\n", outcome.address->c_str());
    }
    return outcome;
}
