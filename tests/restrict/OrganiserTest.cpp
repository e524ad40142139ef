#include <ROVezo/CurrentPhone.h>
#include <ROVezo/Restrict.h>
#include <gtest/gtest.h>

#include "Described.h"
#include "RestrictRegistry.h"
#include "support/TestApp.h"

namespace {

using namespace restrict_tests;
using O = CRestrictOrganiser;

// The model rule. The current phone reads its model once per process, so each case
// writes the model before anything asks for it and runs in a process of its own.
enum class KeyState { Missing, WithoutFirstValue, WithoutSecondValue, WithoutLimitBefore, Complete };

struct RuleCase {
    const wchar_t* model;
    KeyState key;
    bool ruleApplies;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << (c.ruleApplies ? "rule applies" : "no rule"); }

// "XM583Y_Complete", "empty_Missing": a test name of letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<RuleCase>& info) {
    static const char* const states[] = {"Missing", "WithoutFirstValue", "WithoutSecondValue", "WithoutLimitBefore",
                                         "Complete"};
    std::string model;
    for (const wchar_t* p = info.param.model; *p; ++p) model += *p == L' ' ? '_' : static_cast<char>(*p);
    return (model.empty() ? "empty" : model) + "_" + states[static_cast<int>(info.param.key)];
}

class ModelRuleTest : public testing::TestWithParam<RuleCase> {
protected:
    void SetUp() override {
        const std::wstring phoneKey = testing_support::TestApp().SoftwareKey() + L"\\CurrentPhone";
        WriteText(HKEY_CURRENT_USER, phoneKey, L"Model", GetParam().model);
        WriteNumber(HKEY_CURRENT_USER, phoneKey, L"Online", 0);  // the rule looks at the model alone
    }
};

// The registry's values, all different from the defaults and from the fixed lengths.
const O& RegistryValues() {
    static const O values = [] {
        O o;
        o.m_nLengthSubject = 30;
        o.m_nLengthDetail = 40;
        o.m_nLengthLocation = 50;
        o.m_nLengthMemo = 60;
        o.m_nLimitBefore = 70;
        o.m_nLimitYearStart = 1990;
        o.m_nLimitYearEnd = 2040;
        o.m_nMaxRepeatValue = 80;
        return o;
    }();
    return values;
}

TEST_P(ModelRuleTest, LoadFixesTheLengthsOfTheModelWhereItApplies) {
    const RuleCase& c = GetParam();
    const auto described = Organiser();
    const std::wstring& key = described.key;
    const wchar_t* gap = c.key == KeyState::WithoutFirstValue    ? L"Length Subject"
                         : c.key == KeyState::WithoutSecondValue ? L"Length Detail"
                         : c.key == KeyState::WithoutLimitBefore ? L"Limit Before"
                                                                 : L"";
    if (c.key != KeyState::Missing)
        for (const Member<O>& m : described.members)
            if (wcscmp(m.valueName, gap) != 0)
                WriteNumber(HKEY_CURRENT_USER, key, m.valueName, static_cast<DWORD>(RegistryValues().*m.member));

    // What the reading alone gives: the values before the gap come from the registry.
    O expected;
    if (c.key != KeyState::Missing)
        for (const Member<O>& m : described.members) {
            if (wcscmp(m.valueName, gap) == 0) break;
            expected.*m.member = RegistryValues().*m.member;
        }
    if (c.ruleApplies) {
        expected.m_nLengthSubject = 100;
        expected.m_nLengthDetail = 500;
        expected.m_nLengthLocation = 100;
    }

    O organiser;
    EXPECT_EQ(organiser.Load(), c.key == KeyState::Complete);
    described.ExpectMembers(organiser, expected);

    // Store writes what the members hold, the fixed lengths included, and applies nothing.
    organiser.Store();
    for (const Member<O>& m : described.members)
        EXPECT_TRUE(*ReadValue(HKEY_CURRENT_USER, key, m.valueName) == Dword(static_cast<DWORD>(expected.*m.member)));
    organiser.m_nLengthSubject = 7;
    organiser.Store();
    EXPECT_TRUE(*ReadValue(HKEY_CURRENT_USER, key, L"Length Subject") == Dword(7));
}

std::vector<RuleCase> RuleCases() {
    struct Model {
        const wchar_t* text;
        bool matches;
        // clang-format off
    } models[] = {
        {L"M583", true},
        {L"XM583Y", true},  // inside a longer word, letters on both sides
        {L"N970 M5830", true},
        {L"m583", false},  // the code is case-sensitive
        {L"M58", false},
        {L"", false},
    };
    // clang-format on
    std::vector<RuleCase> cases;
    for (const Model& m : models) {
        cases.push_back({m.text, KeyState::Missing, m.matches});
        cases.push_back({m.text, KeyState::WithoutFirstValue, m.matches});
        cases.push_back({m.text, KeyState::WithoutSecondValue, false});
        cases.push_back({m.text, KeyState::WithoutLimitBefore, false});
        cases.push_back({m.text, KeyState::Complete, m.matches});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Models, ModelRuleTest, testing::ValuesIn(RuleCases()), CaseName);

}  // namespace
