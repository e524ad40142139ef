#include "AtParameters.h"

namespace atphone {

bool SplitAtParameters(const std::string& text, std::vector<AtParameter>& rParameters) {
    std::vector<AtParameter> parameters(1);
    bool quoted = false;
    int depth = 0;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            parameters.back().quoted = true;
        } else if (quoted) {
            parameters.back().text += c;
        } else if (c == ',' && depth == 0) {
            parameters.emplace_back();
        } else if (c != ' ') {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            parameters.back().text += c;
        }
    }
    if (quoted) return false;
    if (parameters.size() == 1 && parameters[0].empty()) parameters.clear();
    rParameters = std::move(parameters);
    return true;
}

bool ParseAtNumber(const AtParameter& parameter, int& rValue) {
    const std::string& t = parameter.text;
    if (parameter.quoted || t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
        return false;
    rValue = std::stoi(t);
    return true;
}

bool AfterPrefix(const std::string& line, const std::string& prefix, std::string& rRest) {
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    size_t start = prefix.size();
    while (start < line.size() && line[start] == ' ') ++start;
    rRest = line.substr(start);
    return true;
}

}  // namespace atphone
