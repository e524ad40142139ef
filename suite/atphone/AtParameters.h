// The comma-separated parameters of an AT command or of an information response
// ("+CPBR: 1,\"+4930\",145,\"Anna\""), with quoted strings told apart from numbers.
#pragma once

#include <string>
#include <vector>

namespace atphone {

struct AtParameter {
    std::string text;  // without the quotes
    bool quoted = false;
    bool empty() const { return text.empty() && !quoted; }
};

// False for an unclosed quote. Blanks outside quotes are dropped; a parenthesised list
// "(1-250)" stays one parameter with its parentheses.
bool SplitAtParameters(const std::string& text, std::vector<AtParameter>& rParameters);

// A decimal number of at most 9 digits; false for anything else.
bool ParseAtNumber(const AtParameter& parameter, int& rValue);

// The text of a response line after its prefix ("+CPBR: "), or false when the line does
// not start with the prefix.
bool AfterPrefix(const std::string& line, const std::string& prefix, std::string& rRest);

}  // namespace atphone
