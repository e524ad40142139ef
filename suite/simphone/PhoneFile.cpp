/*
 * Turns the text of a phone file into a Phone and back, one record per line with fields divided by
 * "|". Loading splits a line, picks the record kind by its first field, checks the field count,
 * then converts and limits each field before the record is appended. A field or record that breaks
 * a rule throws Damaged, which LoadPhone catches and reports with the path and line number. Saving
 * runs the same steps backwards through Escape, NameOf, FormatDate and Join, so a change to a
 * record's field order must be made in both directions.
 */
#include "PhoneFile.h"

#include "TextFile.h"

#include <cwchar>
#include <set>
#include <stdexcept>
#include <tuple>

namespace simphone {

namespace {

constexpr int kMaxIndex = 9999;

struct Named {
    const wchar_t* name;
    int value;
};

// The values in these tables must equal the enumerators in PhoneData.h, because the parser casts
// them straight to the enum and SavePhone casts the enum back to look up the name.
const Named kMemories[] = {{L"ME", 0}, {L"SM", 1}};
const Named kOrgKinds[] = {{L"schedule", 0}, {L"anniversary", 1}, {L"todo", 2}, {L"miscellaneous", 3}, {L"memo", 4}};
const Named kBoxes[] = {{L"inbox", 0}, {L"sent", 1}, {L"outbox", 2}, {L"drafts", 3}};
const Named kPrivateStates[] = {{L"unlocked", 0}, {L"locked", 1}};

// A damaged field: the message of the exception is the reason.
struct Damaged : std::runtime_error {
    // Kept apart from the base class because what() returns narrow text, while the reason quotes
    // wide text from the file.
    std::wstring reason;
    explicit Damaged(std::wstring why) : std::runtime_error("damaged"), reason(std::move(why)) {}
};

// Splits at unescaped "|" and resolves the escapes.
std::vector<std::wstring> SplitFields(const std::wstring& line) {
    // Starts with one empty field, so the result is never empty and callers may read field 0. The
    // line x|a\|b| gives three fields: "x", "a|b" and "".
    std::vector<std::wstring> fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        wchar_t c = line[i];
        if (c == L'|') {
            fields.emplace_back();
        } else if (c == L'\\') {
            if (i + 1 == line.size()) throw Damaged(L"a backslash ends the line");
            // Stepping past the escaped character here keeps a "|" after a backslash from being
            // taken as a separator on the next round.
            wchar_t next = line[++i];
            if (next == L'|' || next == L'\\') fields.back() += next;
            else if (next == L'n') fields.back() += L'\n';
            else throw Damaged(std::wstring(L"unknown escape \\") + next);
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The inverse of SplitFields. It works character by character, so the backslashes it adds are not
// escaped again; a newline becomes \n because a record has to stay on one line.
std::wstring Escape(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'|') out += L"\\|";
        else if (c == L'\\') out += L"\\\\";
        else if (c == L'\n') out += L"\\n";
        else out += c;
    }
    return out;
}

// Counts in years that begin in March, which puts the leap day last and lets one formula give the
// days before a month: March 0, April (153+2)/5 = 31, May (306+2)/5 = 61. For 1970-01-01 the year
// becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
int DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    // An era is 400 years or 146097 days; subtracting 399 first makes the division round down for
    // negative years.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;  // days since 1970-01-01
}

constexpr int kOleEpochFromUnix = 25569;  // 1970-01-01 as an OLE Automation date

// The fields of one record, with field 0 holding the record kind. The accessors index without a
// bounds check, so Expect has to run before them.
class Fields {
public:
    explicit Fields(std::vector<std::wstring> fields) : m_fields(std::move(fields)) {}

    void Expect(size_t count) const {
        // The count leaves out the record kind, hence the one added here.
        if (m_fields.size() != count + 1)
            throw Damaged(m_fields[0] + L" needs " + std::to_wstring(count) + L" fields, found " +
                          std::to_wstring(m_fields.size() - 1));
    }
    // The match is exact, including case, and the result is the value from the table, not the
    // position in it.
    int Choice(size_t i, const wchar_t* what, const Named* table, size_t n) const {
        for (size_t k = 0; k < n; ++k)
            if (m_fields[i] == table[k].name) return table[k].value;
        throw Damaged(std::wstring(L"unknown ") + what + L" \"" + m_fields[i] + L"\"");
    }
    template <size_t N>
    int Choice(size_t i, const wchar_t* what, const Named (&table)[N]) const {
        return Choice(i, what, table, N);
    }
    int Number(size_t i, const wchar_t* what, int low, int high) const {
        const std::wstring& f = m_fields[i];
        // Six characters at most keep std::stoi within the range of int, and a minus sign is
        // accepted only in front, so "-5" passes while "5-", "-" and an empty field are refused.
        if (f.empty() || f.size() > 6 || f.find_first_not_of(L"-0123456789") != std::wstring::npos ||
            f.find(L'-', 1) != std::wstring::npos || f == L"-")
            throw Damaged(std::wstring(what) + L" \"" + f + L"\" is not a number");
        int value = std::stoi(f);
        if (value < low || value > high)
            throw Damaged(std::wstring(what) + L" " + f + L" is outside " + std::to_wstring(low) + L" to " +
                          std::to_wstring(high));
        return value;
    }
    int Index(size_t i) const { return Number(i, L"index", 1, kMaxIndex); }
    bool Flag(size_t i, const wchar_t* what) const { return Number(i, what, 0, 1) != 0; }
    // The limit applies after the escapes are resolved, so a "\|" in the file counts as one
    // character.
    std::wstring Text(size_t i, const wchar_t* what, size_t maxChars) const {
        if (m_fields[i].size() > maxChars)
            throw Damaged(std::wstring(what) + L" is longer than " + std::to_wstring(maxChars) + L" characters");
        return m_fields[i];
    }
    double Date(size_t i, const wchar_t* what) const;

private:
    std::vector<std::wstring> m_fields;
};

double Fields::Date(size_t i, const wchar_t* what) const {
    double date = 0;
    if (!ParseDateText(m_fields[i], date))
        throw Damaged(std::wstring(what) + L" \"" + m_fields[i] + L"\" is not a date YYYY-MM-DD or YYYY-MM-DD HH:MM");
    return date;
}

// Each record kind checks its own index for uniqueness.
class Parser {
public:
    explicit Parser(Phone& phone) : m_phone(phone) {}

    // The kind is copied before the fields are moved into f, since parts can no longer be relied
    // on afterwards.
    void Line(const std::wstring& line) {
        std::vector<std::wstring> parts = SplitFields(line);
        const std::wstring kind = parts[0];
        Fields f(std::move(parts));
        if (kind == L"contact") Contact(f);
        else if (kind == L"group") Group(f);
        else if (kind == L"organiser") Organiser(f);
        else if (kind == L"sms") SmsLine(f);
        else if (kind == L"mms") MmsLine(f);
        else if (kind == L"profile") ProfileLine(f);
        else if (kind == L"private") Private(f);
        else throw Damaged(L"unknown record kind \"" + kind + L"\"");
    }

private:
    // Kinds without a memory pass 0. Contact 5 in ME and contact 5 in SM may therefore both exist,
    // but a second contact 5 in ME is refused.
    void Unique(const std::wstring& kind, int memory, int index) {
        if (!m_seen.insert(std::make_tuple(kind, memory, index)).second)
            throw Damaged(kind + L" index " + std::to_wstring(index) + L" appears twice");
    }
    void Contact(const Fields& f) {
        f.Expect(6);
        // Inside Parser the method Contact hides the type of that name, so the type needs its
        // namespace; the same goes for Group below.
        simphone::Contact c;
        c.memory = static_cast<Memory>(f.Choice(1, L"memory", kMemories));
        c.index = f.Index(2);
        c.group = f.Text(3, L"group name", kShortText);
        c.name = f.Text(4, L"name", kShortText);
        c.number = f.Text(5, L"number", kShortText);
        c.email = f.Text(6, L"e-mail", kText);
        Unique(L"contact", static_cast<int>(c.memory), c.index);
        m_phone.contacts.push_back(c);
    }
    void Group(const Fields& f) {
        f.Expect(3);
        simphone::Group g;
        g.index = f.Index(1);
        g.name = f.Text(2, L"group name", kShortText);
        g.ringTone = f.Text(3, L"ring tone", kLongText);
        Unique(L"group", 0, g.index);
        m_phone.groups.push_back(g);
    }
    void Organiser(const Fields& f) {
        f.Expect(9);
        OrgEntry e;
        e.kind = static_cast<OrgKind>(f.Choice(1, L"organiser kind", kOrgKinds));
        e.index = f.Index(2);
        e.title = f.Text(3, L"title", kLongText);
        e.location = f.Text(4, L"location", kLongText);
        e.note = f.Text(5, L"note", kLongText);
        e.start = f.Date(6, L"start");
        e.end = f.Date(7, L"end");
        // An empty field means no alarm and becomes -1; it has to be tested first because Number
        // refuses empty text. SavePhone writes a negative value back as an empty field.
        e.alarmMinutes = f.Text(8, L"alarm", 6).empty() ? -1 : f.Number(8, L"alarm minutes", 0, 99999);
        e.done = f.Flag(9, L"done");
        // An end of 0 means no end date, so it is exempt from the comparison; an end equal to the
        // start is accepted.
        if (e.end != 0 && e.end < e.start) throw Damaged(L"the end lies before the start");
        Unique(L"organiser", 0, e.index);
        m_phone.organiser.push_back(e);
    }
    void SmsLine(const Fields& f) {
        f.Expect(7);
        Sms s;
        s.memory = static_cast<Memory>(f.Choice(1, L"memory", kMemories));
        s.index = f.Index(2);
        s.box = static_cast<SmsBox>(f.Choice(3, L"box", kBoxes));
        s.read = f.Flag(4, L"read");
        s.number = f.Text(5, L"number", kShortText);
        s.date = f.Date(6, L"date");
        s.text = f.Text(7, L"text", kLongText);
        Unique(L"sms", static_cast<int>(s.memory), s.index);
        m_phone.sms.push_back(s);
    }
    void MmsLine(const Fields& f) {
        f.Expect(6);
        Mms m;
        m.index = f.Index(1);
        m.box = static_cast<SmsBox>(f.Choice(2, L"box", kBoxes));
        m.read = f.Flag(3, L"read");
        m.from = f.Text(4, L"sender", kLongText);
        m.subject = f.Text(5, L"subject", kLongText);
        m.date = f.Date(6, L"date");
        Unique(L"mms", 0, m.index);
        m_phone.mms.push_back(m);
    }
    void ProfileLine(const Fields& f) {
        f.Expect(5);
        Profile p;
        p.index = f.Index(1);
        p.name = f.Text(2, L"profile name", kProfileName);
        p.ringTone = f.Text(3, L"ring tone", kLongText);
        p.volume = f.Number(4, L"volume", 0, 7);
        p.vibrate = f.Flag(5, L"vibrate");
        Unique(L"profile", 0, p.index);
        m_phone.profiles.push_back(p);
    }
    void Private(const Fields& f) {
        f.Expect(1);
        // There is no index here; the constant key makes a second "private" line an error.
        Unique(L"private", 0, 0);
        m_phone.privateLocked = f.Choice(1, L"private state", kPrivateStates) != 0;
    }

    Phone& m_phone;
    std::set<std::tuple<std::wstring, int, int>> m_seen;
};

const wchar_t* NameOf(const Named* table, size_t n, int value) {
    for (size_t k = 0; k < n; ++k)
        if (table[k].value == value) return table[k].name;
    // An empty name stands for a value that is not in the table; Choice would refuse it when the
    // file is loaded.
    return L"";
}
template <size_t N>
const wchar_t* NameOf(const Named (&table)[N], int value) {
    return NameOf(table, N, value);
}

// Adds only the separators, so free text must go through Escape first; numbers, dates and table
// names contain nothing to escape.
std::wstring Join(std::initializer_list<std::wstring> fields) {
    std::wstring line;
    bool first = true;
    for (const std::wstring& f : fields) {
        if (!first) line += L'|';
        line += f;
        first = false;
    }
    return line;
}

}  // namespace

// Empty text is valid and gives 0, the mark for no date. A real date cannot collide with it,
// because the earliest accepted year, 1900, begins at day 2. On failure rDate is left at 0.
bool ParseDateText(const std::wstring& f, double& rDate) {
    rDate = 0;
    if (f.empty()) return true;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    wchar_t rest = 0;
    // The extra %lc catches a character after the minutes: it raises n to 6, which matches neither
    // accepted shape.
    int n = swscanf(f.c_str(), L"%4d-%2d-%2d %2d:%2d%lc", &y, &mo, &d, &h, &mi, &rest);
    bool shapeOk = (n == 3 && f.size() == 10) || (n == 5 && f.size() == 16);
    if (!shapeOk || y < 1900 || y > 9999 || mo < 1 || mo > 12 || h < 0 || h > 23 || mi < 0 || mi > 59) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const int monthDays[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month was checked above, before it is used as an index here.
    if (d < 1 || d > monthDays[mo - 1]) return false;
    // The time is the fraction of a day: 12:00 is 720 / 1440 = 0.5, so 1970-01-01 12:00 gives
    // 25569.5.
    rDate = DaysFromCivil(y, mo, d) + kOleEpochFromUnix + (h * 60 + mi) / 1440.0;
    return true;
}

// Always writes a time, so a date that was loaded without one comes back with 00:00.
std::wstring FormatDate(double date) {
    if (date == 0) return L"";
    // Many minutes have no exact binary fraction of a day, so the value is rounded to the nearest
    // minute; plain truncation could land one minute early.
    long long minutes = static_cast<long long>(date * 1440.0 + 0.5);
    int days = static_cast<int>(minutes / 1440) - kOleEpochFromUnix;
    int minuteOfDay = static_cast<int>(minutes % 1440);
    // civil from days (inverse of DaysFromCivil)
    int z = days + 719468;
    int era = (z >= 0 ? z : z - 146096) / 146097;
    int doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of an era, doe 146096, this
    // is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would reach 400.
    int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int y = yoe + era * 400;
    int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int mp = (5 * doy + 2) / 153;
    int d = doy - (153 * mp + 2) / 5 + 1;
    // Month 0 is March, so 10 and 11 are January and February and belong to the next calendar
    // year, which the following line adds.
    int m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
    wchar_t text[32];
    swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d", y, m, d, minuteOfDay / 60, minuteOfDay % 60);
    return text;
}

bool LoadPhone(const std::wstring& path, Phone& rPhone, std::wstring& rError) {
    std::vector<std::wstring> lines;
    if (!ReadUtf8Lines(path, lines, rError)) return false;
    // Records collect in a local Phone, so rPhone keeps its old contents when any line fails.
    Phone phone;
    Parser parser(phone);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::wstring& line = lines[i];
        size_t first = line.find_first_not_of(L" \t");
        // The test for a blank line must come first, since line[first] is not valid for npos.
        // Blanks are skipped only to find "#"; a record with leading blanks is refused as an
        // unknown kind.
        if (first == std::wstring::npos || line[first] == L'#') continue;
        try {
            parser.Line(line);
        } catch (const Damaged& e) {
            // The number counts blank and comment lines too, starting from 1.
            rError = path + L", line " + std::to_wstring(i + 1) + L": " + e.reason;
            return false;
        }
    }
    rPhone = std::move(phone);
    return true;
}

// Rewrites the whole file, grouped by record kind. Comments from the loaded file are lost because
// a Phone does not hold them. The limits that the parser enforces are not checked here, so a
// record that exceeds them would be refused at the next load.
bool SavePhone(const std::wstring& path, const Phone& phone, std::wstring& rError) {
    auto num = [](int n) { return std::to_wstring(n); };
    std::vector<std::wstring> lines{L"# Simulated phone, written by the suite's agent programs"};
    lines.push_back(Join({L"private", phone.privateLocked ? L"locked" : L"unlocked"}));
    for (const Group& g : phone.groups)
        lines.push_back(Join({L"group", num(g.index), Escape(g.name), Escape(g.ringTone)}));
    for (const Contact& c : phone.contacts)
        lines.push_back(Join({L"contact", NameOf(kMemories, static_cast<int>(c.memory)), num(c.index), Escape(c.group),
                              Escape(c.name), Escape(c.number), Escape(c.email)}));
    for (const OrgEntry& e : phone.organiser)
        lines.push_back(Join({L"organiser", NameOf(kOrgKinds, static_cast<int>(e.kind)), num(e.index), Escape(e.title),
                              Escape(e.location), Escape(e.note), FormatDate(e.start), FormatDate(e.end),
                              e.alarmMinutes < 0 ? L"" : num(e.alarmMinutes), num(e.done)}));
    for (const Sms& s : phone.sms)
        lines.push_back(Join({L"sms", NameOf(kMemories, static_cast<int>(s.memory)), num(s.index),
                              NameOf(kBoxes, static_cast<int>(s.box)), num(s.read), Escape(s.number),
                              FormatDate(s.date), Escape(s.text)}));
    for (const Mms& m : phone.mms)
        lines.push_back(Join({L"mms", num(m.index), NameOf(kBoxes, static_cast<int>(m.box)), num(m.read),
                              Escape(m.from), Escape(m.subject), FormatDate(m.date)}));
    for (const Profile& p : phone.profiles)
        lines.push_back(
            Join({L"profile", num(p.index), Escape(p.name), Escape(p.ringTone), num(p.volume), num(p.vibrate)}));
    return WriteUtf8Lines(path, lines, rError);
}

}  // namespace simphone
