// Sending the tournament record: the submission dialog's checks, its two display boxes and the
// request address that the browser opens. Typed texts and the letter sequence are
// percent-encoded, so a '&' or a blank in them cannot change the query's fields.
#pragma once

#include "TournamentRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the dialog's two read-only boxes show: the score ("%d") and the display-form sequence
// when the record's shown score is above 0, else "0" and "None".
struct SubmissionDisplay {
    std::string score;
    std::string sequence;
};
SubmissionDisplay DescribeContestRecord(const std::optional<ContestRecord>& record);

// The three typed texts; each is read up to 100 characters.
struct SubmissionForm {
    static constexpr std::size_t kMaxTextLength = 100;
    std::string name;
    std::string country;
    std::string email;
};

// What pressing "Submit" does: the messages to show in order (caption "3D Corvanta") and the
// address to open, present only when every box is filled and the record's shown score is above 0.
struct SubmissionOutcome {
    std::vector<std::string> messages;
    std::optional<std::string> address;
    bool opened = false; // SubmitScore: the document hook started the browser
};
SubmissionOutcome EvaluateSubmission(const std::optional<ContestRecord>& record,
                                     const SubmissionForm& form, std::string_view host);

// "http://<host>/cgi-bin/score.pl?encrypt&0x<id + 6429>&0x<2s+88>&0x<3s+88>&0x<s-88>&<letters>
// &<name>&<country>&<email>", the words in lower-case hexadecimal of their unsigned 32-bit
// value, the texts percent-encoded.
std::string BuildSubmissionAddress(const ContestRecord& record, const SubmissionForm& form,
                                   std::string_view host);

// Every byte but A-Z, a-z, 0-9, '-', '.', '_' and '~' as "%XX".
std::string PercentEncode(std::string_view text);

// $CORVANTA_TOURNAMENT_HOST when it is a plain host name or address (with an optional port),
// else "127.0.0.1".
std::string TournamentServiceHost();

// Pressing "Submit": reads "pic.dat", shows the messages through the message-box hook and opens
// the address through the document hook. Returns the outcome it acted on.
SubmissionOutcome SubmitScore(const SubmissionForm& form);
