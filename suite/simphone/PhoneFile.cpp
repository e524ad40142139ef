#include "PhoneFile.h"

#include "DateText.h"
#include "TextLimits.h"
#include "TextFile.h"

#include <cwchar>
#include <set>
#include <stdexcept>
#include <tuple>

namespace simphone {

using namespace phonemodel;

namespace {

constexpr int kMaxIndex = 9999;

constexpr const wchar_t* kLocked = L"locked";
constexpr const wchar_t* kUnlocked = L"unlocked";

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

class Fields {
public:
    explicit Fields(std::vector<std::wstring> fields) : m_fields(std::move(fields)) {}

    void Expect(size_t count) const {
        if (m_fields.size() != count + 1)
            throw Damaged(m_fields[0] + L" needs " + std::to_wstring(count) + L" fields, found " +
                          std::to_wstring(m_fields.size() - 1));
    }
    // A token of the phone's vocabulary.
    template <class TValue>
    TValue Choice(size_t i, const wchar_t* what) const {
        TValue value{};
        if (!FromToken(m_fields[i], value)) Unknown(i, what);
        return value;
    }
    [[noreturn]] void Unknown(size_t i, const wchar_t* what) const {
        throw Damaged(std::wstring(L"unknown ") + what + L" \"" + m_fields[i] + L"\"");
    }
    const std::wstring& operator[](size_t i) const { return m_fields[i]; }
    int Number(size_t i, const wchar_t* what, int low, int high) const {
        const std::wstring& f = m_fields[i];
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
    void Unique(const std::wstring& kind, int memory, int index) {
        if (!m_seen.insert(std::make_tuple(kind, memory, index)).second)
            throw Damaged(kind + L" index " + std::to_wstring(index) + L" appears twice");
    }
    void Contact(const Fields& f) {
        f.Expect(6);
        phonemodel::Contact c;
        c.memory = f.Choice<Memory>(1, L"memory");
        c.index = f.Index(2);
        c.group = f.Text(3, L"group name", kContactGroup);
        c.name = f.Text(4, L"name", kContactName);
        c.number = f.Text(5, L"number", kContactNumber);
        c.email = f.Text(6, L"e-mail", kContactEmail);
        Unique(L"contact", static_cast<int>(c.memory), c.index);
        m_phone.contacts.push_back(c);
    }
    void Group(const Fields& f) {
        f.Expect(3);
        phonemodel::Group g;
        g.index = f.Index(1);
        g.name = f.Text(2, L"group name", kGroupName);
        g.ringTone = f.Text(3, L"ring tone", kGroupRingTone);
        Unique(L"group", 0, g.index);
        m_phone.groups.push_back(g);
    }
    void Organiser(const Fields& f) {
        f.Expect(9);
        OrgEntry e;
        e.kind = f.Choice<OrgKind>(1, L"organiser kind");
        e.index = f.Index(2);
        e.title = f.Text(3, L"title", kOrgTitle);
        e.location = f.Text(4, L"location", kOrgLocation);
        e.note = f.Text(5, L"note", kOrgNote);
        e.start = f.Date(6, L"start");
        e.end = f.Date(7, L"end");
        e.alarmMinutes = f.Text(8, L"alarm", 6).empty() ? -1 : f.Number(8, L"alarm minutes", 0, 99999);
        e.done = f.Flag(9, L"done");
        if (e.end != 0 && e.end < e.start) throw Damaged(L"the end lies before the start");
        Unique(L"organiser", 0, e.index);
        m_phone.organiser.push_back(e);
    }
    void SmsLine(const Fields& f) {
        f.Expect(7);
        Sms s;
        s.memory = f.Choice<Memory>(1, L"memory");
        s.index = f.Index(2);
        s.box = f.Choice<SmsBox>(3, L"box");
        s.read = f.Flag(4, L"read");
        s.number = f.Text(5, L"number", kSmsNumber);
        s.date = f.Date(6, L"date");
        s.text = f.Text(7, L"text", kSmsText);
        Unique(L"sms", static_cast<int>(s.memory), s.index);
        m_phone.sms.push_back(s);
    }
    void MmsLine(const Fields& f) {
        f.Expect(6);
        Mms m;
        m.index = f.Index(1);
        m.box = f.Choice<SmsBox>(2, L"box");
        m.read = f.Flag(3, L"read");
        m.from = f.Text(4, L"sender", kMmsSender);
        m.subject = f.Text(5, L"subject", kMmsSubject);
        m.date = f.Date(6, L"date");
        Unique(L"mms", 0, m.index);
        m_phone.mms.push_back(m);
    }
    void ProfileLine(const Fields& f) {
        f.Expect(5);
        Profile p;
        p.index = f.Index(1);
        p.name = f.Text(2, L"profile name", kProfileName);
        p.ringTone = f.Text(3, L"ring tone", kProfileRingTone);
        p.volume = f.Number(4, L"volume", 0, 7);
        p.vibrate = f.Flag(5, L"vibrate");
        Unique(L"profile", 0, p.index);
        m_phone.profiles.push_back(p);
    }
    void Private(const Fields& f) {
        f.Expect(1);
        Unique(L"private", 0, 0);
        if (f[1] != kLocked && f[1] != kUnlocked) f.Unknown(1, L"private state");
        m_phone.privateLocked = f[1] == kLocked;
    }

    Phone& m_phone;
    std::set<std::tuple<std::wstring, int, int>> m_seen;
};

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

bool SavePhone(const std::wstring& path, const Phone& phone, std::wstring& rError) {
    auto num = [](int n) { return std::to_wstring(n); };
    std::vector<std::wstring> lines{L"# Simulated phone, written by the suite's agent programs"};
    lines.push_back(Join({L"private", phone.privateLocked ? kLocked : kUnlocked}));
    for (const Group& g : phone.groups)
        lines.push_back(Join({L"group", num(g.index), Escape(g.name), Escape(g.ringTone)}));
    for (const Contact& c : phone.contacts)
        lines.push_back(Join({L"contact", TokenOf(c.memory), num(c.index), Escape(c.group), Escape(c.name),
                              Escape(c.number), Escape(c.email)}));
    for (const OrgEntry& e : phone.organiser)
        lines.push_back(Join({L"organiser", TokenOf(e.kind), num(e.index), Escape(e.title), Escape(e.location),
                              Escape(e.note), FormatDateText(e.start), FormatDateText(e.end),
                              e.alarmMinutes < 0 ? L"" : num(e.alarmMinutes), num(e.done)}));
    for (const Sms& s : phone.sms)
        lines.push_back(Join({L"sms", TokenOf(s.memory), num(s.index), TokenOf(s.box), num(s.read), Escape(s.number),
                              FormatDateText(s.date), Escape(s.text)}));
    for (const Mms& m : phone.mms)
        lines.push_back(Join({L"mms", num(m.index), TokenOf(m.box), num(m.read), Escape(m.from), Escape(m.subject),
                              FormatDateText(m.date)}));
    for (const Profile& p : phone.profiles)
        lines.push_back(
            Join({L"profile", num(p.index), Escape(p.name), Escape(p.ringTone), num(p.volume), num(p.vibrate)}));
    return WriteUtf8Lines(path, lines, rError);
}

}  // namespace simphone
