// The rule-set editor over rule-set files: what it shows of each data type
// and category, adding a category and a rule, editing, moving and removing
// rules, ignoring a category, appending and replacing from files (damaged
// ones too), saving and loading back, handing the set over on OK, and the
// read-only mode.
#include "app/controlcenter/LoadRuleSetDialog.h"
#include "app/controlcenter/RuleEditorRes.h"
#include "app/controlcenter/RuleSetDialog.h"
#include "tests/app/controlcenter/RuleEditorDriver.h"
#include "tests/engine/rules/RulesTestUtil.h"
#include "tests/support/MessageBoxCapture.h"

using namespace ruleeditor;

namespace {

// Drives the rule-set dialog through its real controls and checks both what the window shows and
// what the underlying set holds. The fixture writes a base file, an add-on file and a damaged file
// into a temporary folder, then loads the base into a reference that the tests open dialogs on. A
// dialog works on a reference of its own, so edits are looked up through the dialog, and the
// caller's reference is checked separately. Nested dialogs and message boxes are modal, so their
// answers are set up before the click that opens them.
typedef std::vector<std::string> Names;

// The set's body as the files hold it, to compare sets.
std::string BodyOf(CGlobalRuleSet &set)
{
    return rulestest::StoreBytes([&](CArcArchive &ar) { set.Serialize(ar); });
}

// Looks up with the Find calls, which give null for something absent, while the Get calls in SetUp
// create it. A missing set, type or category therefore gives an empty list, the same as a category
// without rules; a test that must tell them apart has to check the pointer.
Names RuleNames(const CGlobalRuleSet *set, int typeId, const char *category)
{
    Names v;
    CTypeRuleSet *type = set ? set->FindTypeRuleSet(typeId) : nullptr;
    CBranchRuleSet *branch = type ? type->FindBranchRuleSet(category) : nullptr;
    for (int i = 0; branch && i < branch->GetRules().GetCount(); ++i)
        v.push_back(static_cast<LPCSTR>(branch->GetRules().GetAt(i)->GetName()));
    return v;
}

// Holds the files and the loaded reference for one test. Expected row numbers, titles and names
// throughout the tests follow from what SetUp writes, so a change there shifts many expectations.
class RuleSetDialogTest : public ::testing::Test {
protected:
    TreeTypes m_types;
    tov::TempDir m_dir;
    std::string m_base, m_addOn, m_damaged;
    CRuleSetRef m_ref;

    void SetUp() override
    {
        CGlobalRuleSet base;
        CTypeRuleSet *disk = base.GetTypeRuleSet(RULE_TYPE_DISK);
        CRuleList &all = disk->GetBranchRuleSet("<All>")->GetRules();
        // The order of these three rules is relied on by row number: 0 is the temp rule, 1 the
        // documents rule, 2 the default rule.
        all.AddIgnoreLeafRule("*.tmp", "Ignore Temp Files");
        all.AddCopyLeafRule("Docs\\*", "Copy Documents");
        all.Add(new CDefaultRule);
        disk->GetBranchRuleSet("Windows")->GetRules().AddIgnoreLeafRule("\\win386.swp", "Ignore Swap File");
        // An include value of 0 is what the dialog shows as an ignored category.
        disk->GetBranchRuleSet("<Temp>")->SetInclude(0);
        disk->GetBranchRuleSet("Empty Category");
        // The registry gets no "<All>", which exercises the choice of the first category instead.
        // No INI rules are added at all, which gives the dialog a data type without categories.
        base.GetTypeRuleSet(RULE_TYPE_REGISTRY)->GetBranchRuleSet("Settings")->GetRules().AddIgnoreRule(
            "*\\*MRU", 10, "Ignore MRU Lists");
        m_base = m_dir / "base.qdr";
        ASSERT_TRUE(base.Save(m_base.c_str()));

        CGlobalRuleSet addOn;
        // The pointer now leads into the add-on set; the lines below no longer touch the base.
        disk = addOn.GetTypeRuleSet(RULE_TYPE_DISK);
        disk->GetBranchRuleSet("<All>")->GetRules().AddCopyLeafRule("*.pst", "Copy Mail Folders");
        disk->GetBranchRuleSet("Fonts")->GetRules().AddCopyLeafRule("*.ttf", "Copy Fonts");
        // This category and "Left Out" both have no rules and differ only in the include value.
        // Appending lists both, while replacing keeps only "Left Out".
        disk->GetBranchRuleSet("Nothing Here");
        disk->GetBranchRuleSet("Left Out")->SetInclude(0);
        addOn.GetTypeRuleSet(RULE_TYPE_REGISTRY)->GetBranchRuleSet("Settings")->GetRules().AddCopyRule(
            "Software\\Run\\*", 13, "Copy Run Entries");
        m_addOn = m_dir / "addon.qdr";
        ASSERT_TRUE(addOn.Save(m_addOn.c_str()));

        // A rule-set file that breaks after its first rule: "<All>" of the
        // disk with a custom rule, then a rule of an unknown tag.
        using rulestest::B;
        using rulestest::S;
        // The pieces have to follow the order in which a set is read. The first rule must be
        // complete, so that reading fails only once that rule is already in the set.
        std::string body = B(1) + B(RULE_TYPE_DISK) + B(1) + S("<All>") + B(1) + B(2) + B(RULE_TAG_CUSTOM) +
                           S("Damaged Rule") + B(13) + B(1) + B(1) + S("*") + B(1) + S("x") + B(98) + S("odd");
        m_damaged = m_dir / "damaged.qdr";
        // The length 9 is given because the header contains zero bytes. Built from the literal
        // alone, the string would end at the first zero and keep only 5 bytes.
        ASSERT_TRUE(tov::WriteFileBytes(m_damaged, std::string("\x65\x6C\x75\x52\x05\x00\x00\x00\x00", 9) + body));
        // What makes the damage matter: loading it into a set leaves its first rule there.
        CGlobalRuleSet probe;
        tov::MessageBoxCapture boxes;
        ASSERT_FALSE(probe.Load(m_damaged.c_str()));
        // The failed load still leaves a rule behind, so the dialog can only pass the damaged-file
        // test if such a leftover never stays in the set it shows.
        ASSERT_EQ(RuleNames(&probe, RULE_TYPE_DISK, "<All>"), Names{"Damaged Rule"});

        // The path must be set before LoadRuleSets, which reads the set from it. If an assertion
        // fails in SetUp, the test body is not run.
        m_ref.SetBase(m_base.c_str());
        ASSERT_TRUE(m_ref.LoadRuleSets());
    }

    // The load dialog answered: the file and the mode.
    void Load(HWND h, const std::string &path, bool append, std::string *offered = nullptr)
    {
        // The handler is registered before the button is pressed, because the press opens a modal
        // dialog that has to be answered while it is open. The captures are copies, but the copied
        // pointer still leads to the caller's string, which must outlive the dialog.
        OnWindow("Load Rule Set", [=](HWND hLoad) {
            // The offered path has to be read first, since the field is overwritten below.
            if (offered)
                *offered = Text(hLoad, IDC_LOAD_FILE);
            EXPECT_TRUE(::IsDlgButtonChecked(hLoad, IDC_LOAD_REPLACE)) << "Replace All is the default";
            ::SetDlgItemTextA(hLoad, IDC_LOAD_FILE, path.c_str());
            ::CheckRadioButton(hLoad, IDC_LOAD_REPLACE, IDC_LOAD_APPEND, append ? IDC_LOAD_APPEND : IDC_LOAD_REPLACE);
            tov::ClickButton(hLoad, IDOK);
        });
        Press(h, IDC_RULESET_LOAD);
    }

    // Gives the set of the dialog's own reference, not of m_ref. Loading with Replace All can put
    // another set there, so it is fetched anew at each use and not kept across a load.
    static CGlobalRuleSet *SetOf(CRuleSetDialog &dlg) { return dlg.GetRuleSetRef().GetRuleSet(); }
    static Names Rules(HWND h) { return ListEntries(h, IDC_RULESET_RULES); }
    // The default is the combo of the editable mode; a read-only dialog shows
    // IDC_RULESET_CATEGORY_LIST instead, and its id must be passed.
    static Names Categories(HWND h, int id = IDC_RULESET_CATEGORY_EDIT) { return ComboEntries(h, id); }

    // Which of the rule commands are enabled: list, add, edit, remove, up, down.
    static std::string Commands(HWND h)
    {
        // Builds one digit per control in the order listed below, and the expected strings depend
        // on that order. For example, "110010" means that the list, Add and Move Up are enabled
        // while Edit, Remove and Move Down are not.
        std::string s;
        for (int id : {IDC_RULESET_RULES, ID_RULESET_ADD, ID_RULESET_EDIT, ID_RULESET_REMOVE, ID_RULESET_MOVE_UP,
                       ID_RULESET_MOVE_DOWN})
            s += Enabled(h, id) ? '1' : '0';
        return s;
    }
};

} // namespace

TEST_F(RuleSetDialogTest, ShowsEachDataTypeAndCategory)
{
    for (BOOL editable : {TRUE, FALSE}) {
        CRuleSetDialog dlg(m_ref, editable);
        // The two modes use different category combos and hide the other one, so the checks below
        // go through the id of the visible one.
        const int categoryId = editable ? IDC_RULESET_CATEGORY_EDIT : IDC_RULESET_CATEGORY_LIST;
        RunModal(dlg, [&](HWND h) {
            EXPECT_EQ(tov::WindowText(h), "Rule Set - base");
            EXPECT_EQ(ComboEntries(h, IDC_RULESET_DATA_TYPE), (Names{"Disk", "Registry", "INI"}));
            EXPECT_EQ(Text(h, IDC_RULESET_DATA_TYPE), "Disk");
            EXPECT_EQ(Enabled(h, IDC_RULESET_LOAD), editable != FALSE);
            EXPECT_TRUE(Enabled(h, IDC_RULESET_SAVE));
            EXPECT_EQ(Text(h, ID_RULESET_EDIT), editable ? "&Edit..." : "&View...");
            EXPECT_EQ(Visible(h, IDC_RULESET_CATEGORY_EDIT), editable != FALSE);
            EXPECT_EQ(Visible(h, IDC_RULESET_CATEGORY_LIST), !editable);

            // "<All>" is chosen first; the categories are sorted.
            EXPECT_EQ(Categories(h, categoryId), (Names{"<All>", "<Temp>", "Empty Category", "Windows"}));
            EXPECT_EQ(Text(h, categoryId), "<All>");
            // Unlike the categories, the rules are not sorted; they appear in the order in which
            // the set holds them.
            EXPECT_EQ(Rules(h), (Names{"Ignore Temp Files", "Copy Documents", "<Default>"}));
            EXPECT_EQ(Enabled(h, IDC_RULESET_IGNORE), editable != FALSE);
            EXPECT_FALSE(::IsDlgButtonChecked(h, IDC_RULESET_IGNORE));
            // With no rule selected, only the list and Add are available, and in read-only mode
            // only the list.
            EXPECT_EQ(Commands(h), editable ? "110000" : "100000");

            // A custom rule, then the default rule, which is neither edited nor removed.
            SelectListEntry(h, IDC_RULESET_RULES, 0);
            // Row 0 of 3 can move down but not up, hence "111101". Read-only mode leaves just the
            // list and the View button.
            EXPECT_EQ(Commands(h), editable ? "111101" : "101000");
            SelectListEntry(h, IDC_RULESET_RULES, 2);
            // The default rule is in the last row, so Move Up is the only command it adds to the
            // list and Add. In read-only mode it cannot even be viewed.
            EXPECT_EQ(Commands(h), editable ? "110010" : "100000");

            // An ignored category: its rules cannot be reached.
            Choose(h, categoryId, "<Temp>");
            EXPECT_TRUE(::IsDlgButtonChecked(h, IDC_RULESET_IGNORE));
            EXPECT_EQ(Commands(h), "000000");

            // Without "<All>" the first category is chosen; without any, nothing is.
            Choose(h, IDC_RULESET_DATA_TYPE, 1);
            EXPECT_EQ(Categories(h, categoryId), Names{"Settings"});
            EXPECT_EQ(Text(h, categoryId), "Settings");
            EXPECT_EQ(Rules(h), Names{"Ignore MRU Lists"});
            // Index 2 is INI, for which the base has no rules. With no category to act on, the
            // ignore box is disabled as well as the commands.
            Choose(h, IDC_RULESET_DATA_TYPE, 2);
            EXPECT_TRUE(Categories(h, categoryId).empty());
            EXPECT_EQ(Text(h, categoryId), "");
            EXPECT_TRUE(Rules(h).empty());
            EXPECT_FALSE(Enabled(h, IDC_RULESET_IGNORE));
            EXPECT_EQ(Commands(h), "000000");
        });
    }
}

TEST_F(RuleSetDialogTest, AddingACategoryAndARule)
{
    CRuleSetDialog dlg(m_ref, TRUE);
    RunModal(dlg, [&](HWND h) {
        // The typed name matches no existing category. The dialog already offers Add and the
        // ignore box for it, but the set gains the category only when one of them is carried
        // through.
        TypeInCombo(h, IDC_RULESET_CATEGORY_EDIT, "Program Files");
        EXPECT_TRUE(Rules(h).empty());
        EXPECT_TRUE(Enabled(h, IDC_RULESET_IGNORE));
        EXPECT_EQ(Commands(h), "110000");

        // Cancel makes nothing, not even the category.
        OnWindow("Add Rule", [&](HWND hRule) { tov::ClickButton(hRule, IDCANCEL); });
        Press(h, ID_RULESET_ADD);
        // FindBranchRuleSet is needed here, since GetBranchRuleSet would create the very category
        // whose absence is being checked.
        EXPECT_EQ(SetOf(dlg)->FindTypeRuleSet(RULE_TYPE_DISK)->FindBranchRuleSet("Program Files"), nullptr);

        OnWindow("Add Rule", [&](HWND hRule) {
            EXPECT_EQ(Text(hRule, IDC_RULE_CONTEXT), "Disk / Program Files");
            EXPECT_EQ(Text(hRule, IDC_RULE_DESCRIPTION), "New Rule");
            // The name field is still empty, so the sentence shows empty quotes; the rest gives
            // the defaults of a new rule.
            EXPECT_EQ(Text(hRule, IDC_RULE_PLAIN), "For any file named \"\" in any path, ignore it.");
            ::SetDlgItemTextA(hRule, IDC_RULE_DESCRIPTION, "Copy Setup Logs");
            ::SetDlgItemTextA(hRule, IDC_RULE_NAME, "*.log");
            // Entry 1 is the copy action, as the check on GetAction after the dialog closes
            // confirms.
            Choose(hRule, IDC_RULE_ACTION, 1);
            tov::ClickButton(hRule, IDOK);
        });
        Press(h, ID_RULESET_ADD);
        EXPECT_EQ(Rules(h), Names{"Copy Setup Logs"});
        EXPECT_EQ(ListSelection(h, IDC_RULESET_RULES), 0);
        // The new category is sorted into the combo between "Empty Category" and "Windows", not
        // put at the end.
        EXPECT_EQ(Categories(h), (Names{"<All>", "<Temp>", "Empty Category", "Program Files", "Windows"}));
        // The new rule is selected and is the only one, so it can be edited and removed but has
        // nowhere to move.
        EXPECT_EQ(Commands(h), "111100");
        tov::ClickButton(h, IDOK);
    });
    CBranchRuleSet *added = SetOf(dlg)->FindTypeRuleSet(RULE_TYPE_DISK)->FindBranchRuleSet("Program Files");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetInclude(), 1);
    ASSERT_EQ(added->GetRules().GetCount(), 1);
    // The cast is valid because the category's only rule was made through the Add Rule dialog,
    // which produces a custom rule.
    auto *rule = static_cast<CCustomRule *>(added->GetRules().GetAt(0));
    EXPECT_STREQ(rule->GetName(), "Copy Setup Logs");
    EXPECT_EQ(rule->GetFlags(), static_cast<DWORD>(RULE_FLAGS_LEAVES));
    EXPECT_EQ(rule->GetAction(), CRuleAction(CRuleAction::actionCopy));
    EXPECT_EQ(rule->NamePatterns().GetCount(), 1);
    EXPECT_STREQ(rule->NamePatterns().GetAt(0), "*.log");
    // The path field was never filled in; it is stored as "*", which matches any path.
    EXPECT_STREQ(rule->PathPatterns().GetAt(0), "*");
}

TEST_F(RuleSetDialogTest, EditingMovingAndRemovingRules)
{
    tov::MessageBoxCapture boxes;
    CRuleSetDialog dlg(m_ref, TRUE);
    RunModal(dlg, [&](HWND h) {
        SelectListEntry(h, IDC_RULESET_RULES, 1);
        OnWindow("Edit Rule", [&](HWND hRule) {
            EXPECT_EQ(Text(hRule, IDC_RULE_DESCRIPTION), "Copy Documents");
            // The pattern "Docs\*" is split for editing, so the path field shows only the folder
            // part.
            EXPECT_EQ(Text(hRule, IDC_RULE_PATH), "Docs");
            ::SetDlgItemTextA(hRule, IDC_RULE_DESCRIPTION, "Copy My Documents");
            tov::ClickButton(hRule, IDOK);
        });
        Press(h, ID_RULESET_EDIT);
        EXPECT_EQ(Rules(h), (Names{"Ignore Temp Files", "Copy My Documents", "<Default>"}));
        EXPECT_EQ(ListSelection(h, IDC_RULESET_RULES), 1);

        // Cancel changes nothing.
        OnWindow("Edit Rule", [&](HWND hRule) {
            ::SetDlgItemTextA(hRule, IDC_RULE_DESCRIPTION, "Dropped");
            tov::ClickButton(hRule, IDCANCEL);
        });
        Press(h, ID_RULESET_EDIT);
        EXPECT_EQ(Rules(h)[1], "Copy My Documents");

        Press(h, ID_RULESET_MOVE_UP);
        EXPECT_EQ(Rules(h), (Names{"Copy My Documents", "Ignore Temp Files", "<Default>"}));
        EXPECT_EQ(ListSelection(h, IDC_RULESET_RULES), 0);
        EXPECT_EQ(Commands(h), "111101");
        // Two moves take the rule from row 0 to row 2: first past "Ignore Temp Files", then past
        // "<Default>". The default rule is thus not pinned to the end of the list.
        Press(h, ID_RULESET_MOVE_DOWN);
        Press(h, ID_RULESET_MOVE_DOWN);
        EXPECT_EQ(Rules(h), (Names{"Ignore Temp Files", "<Default>", "Copy My Documents"}));
        EXPECT_EQ(ListSelection(h, IDC_RULESET_RULES), 2);
        EXPECT_EQ(Commands(h), "111110");
        // The set must agree with the list box, which shows that moving reorders the rules
        // themselves and not only the displayed rows.
        EXPECT_EQ(RuleNames(SetOf(dlg), RULE_TYPE_DISK, "<All>"), Rules(h));

        // Removing asks first.
        boxes.Answer(IDNO);
        Press(h, ID_RULESET_REMOVE);
        EXPECT_EQ(Rules(h).size(), 3u);
        boxes.Answer(IDYES);
        Press(h, ID_RULESET_REMOVE);
        EXPECT_EQ(Rules(h), (Names{"Ignore Temp Files", "<Default>"}));
        // After a removal no row is selected, so Edit, Remove and both moves are disabled until
        // the user picks a rule again.
        EXPECT_EQ(Commands(h), "110000");
        tov::ClickButton(h, IDOK);
    });
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Text(0), "Are you sure you want to remove this rule from the rule set?");
    // The mask drops the icon and default-button bits, so only the choice of buttons is compared.
    EXPECT_EQ(boxes.Boxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(RuleNames(SetOf(dlg), RULE_TYPE_DISK, "<All>"), (Names{"Ignore Temp Files", "<Default>"}));
}

TEST_F(RuleSetDialogTest, IgnoringACategory)
{
    CRuleSetDialog dlg(m_ref, TRUE);
    RunModal(dlg, [&](HWND h) {
        Choose(h, IDC_RULESET_CATEGORY_EDIT, "Windows");
        SelectListEntry(h, IDC_RULESET_RULES, 0);
        Toggle(h, IDC_RULESET_IGNORE);
        // The pointer is kept across both toggles, so the checks also require that ignoring
        // changes this category in place.
        CBranchRuleSet *windows = dlg.GetBranchRuleSet();
        // A failed ASSERT inside the lambda leaves only the lambda; the code after RunModal would
        // still run.
        ASSERT_NE(windows, nullptr);
        EXPECT_EQ(windows->GetInclude(), 0);
        EXPECT_EQ(Commands(h), "000000");
        EXPECT_EQ(Rules(h), Names{"Ignore Swap File"}) << "the rules stay";
        Toggle(h, IDC_RULESET_IGNORE);
        EXPECT_EQ(windows->GetInclude(), 1);
        // The selection survived being ignored, so Edit and Remove return at once. The category
        // has a single rule, hence no moves.
        EXPECT_EQ(Commands(h), "111100");

        // A category that does not exist yet is made to be ignored.
        TypeInCombo(h, IDC_RULESET_CATEGORY_EDIT, "Games");
        Toggle(h, IDC_RULESET_IGNORE);
        CBranchRuleSet *games = SetOf(dlg)->FindTypeRuleSet(RULE_TYPE_DISK)->FindBranchRuleSet("Games");
        ASSERT_NE(games, nullptr);
        EXPECT_EQ(games->GetInclude(), 0);
        // The dialog must adopt the new category as its current one, or a later command would act
        // on something else.
        EXPECT_EQ(dlg.GetBranchRuleSet(), games);
        // A start index of -1 makes the search cover the whole combo list.
        EXPECT_NE(::SendDlgItemMessageA(h, IDC_RULESET_CATEGORY_EDIT, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>("Games")),
                  CB_ERR);
        tov::ClickButton(h, IDOK);
    });
}

TEST_F(RuleSetDialogTest, AppendingKeepsTheCategoryAndTheRule)
{
    CRuleSetDialog dlg(m_ref, TRUE);
    RunModal(dlg, [&](HWND h) {
        // Row 1 is selected beforehand to show that it stays selected; appended rules go after the
        // existing ones, so its index still names the same rule.
        SelectListEntry(h, IDC_RULESET_RULES, 1);
        std::string offered;
        Load(h, m_addOn, true, &offered);
        EXPECT_EQ(offered, m_base) << "without add-ons the base is offered";
        EXPECT_EQ(Text(h, IDC_RULESET_CATEGORY_EDIT), "<All>");
        EXPECT_EQ(Rules(h), (Names{"Ignore Temp Files", "Copy Documents", "<Default>", "Copy Mail Folders"}));
        EXPECT_EQ(ListSelection(h, IDC_RULESET_RULES), 1);
        EXPECT_EQ(Commands(h), "111111");
        EXPECT_EQ(Categories(h), (Names{"<All>", "<Temp>", "Empty Category", "Fonts", "Left Out", "Nothing Here",
                                        "Windows"}));
        EXPECT_EQ(tov::WindowText(h), "Rule Set - base");
        // The count is asserted because the next line indexes the first add-on.
        ASSERT_EQ(dlg.GetRuleSetRef().GetAddOns().size(), 1u);
        EXPECT_STREQ(dlg.GetRuleSetRef().GetAddOns()[0], m_addOn.c_str());

        // The registry rules were merged too, and the next load offers the last add-on.
        Choose(h, IDC_RULESET_DATA_TYPE, 1);
        // Both files have a "Settings" category; the two are joined into one, with the base's rule
        // first.
        EXPECT_EQ(Rules(h), (Names{"Ignore MRU Lists", "Copy Run Entries"}));
        SelectListEntry(h, IDC_RULESET_RULES, 1);
        Load(h, m_addOn, true, &offered);
        EXPECT_EQ(offered, m_addOn);
        EXPECT_EQ(Text(h, IDC_RULESET_DATA_TYPE), "Registry");
        // Appending the same file twice is not filtered: its rule appears twice, and the file is
        // listed twice among the add-ons.
        EXPECT_EQ(Rules(h), (Names{"Ignore MRU Lists", "Copy Run Entries", "Copy Run Entries"}));
        EXPECT_EQ(ListSelection(h, IDC_RULESET_RULES), 1);
        EXPECT_EQ(dlg.GetRuleSetRef().GetAddOns().size(), 2u);
        tov::ClickButton(h, IDOK);
    });
}

TEST_F(RuleSetDialogTest, ADamagedFileLeavesTheSetAsItWas)
{
    for (bool append : {true, false}) {
        tov::MessageBoxCapture boxes;
        CRuleSetDialog dlg(m_ref, TRUE);
        // The serialized bytes cover the whole set, including data types and categories that the
        // window is not showing.
        std::string before = BodyOf(*SetOf(dlg));
        RunModal(dlg, [&](HWND h) {
            SelectListEntry(h, IDC_RULESET_RULES, 1);
            Load(h, m_damaged, append);
            EXPECT_EQ(Rules(h), (Names{"Ignore Temp Files", "Copy Documents", "<Default>"})) << append;
            EXPECT_EQ(ListSelection(h, IDC_RULESET_RULES), 1) << append;
            EXPECT_EQ(tov::WindowText(h), "Rule Set - base") << append;
            tov::ClickButton(h, IDOK);
        });
        // Exactly one box is expected, so the failure must be reported once and not again by an
        // outer step.
        EXPECT_EQ(boxes.Count(), 1u) << append;
        EXPECT_EQ(boxes.LastText(), "Unexpected file format.") << append;
        EXPECT_EQ(BodyOf(*SetOf(dlg)), before) << append;
        EXPECT_STREQ(dlg.GetRuleSetRef().GetBase(), m_base.c_str()) << append;
        EXPECT_TRUE(dlg.GetRuleSetRef().GetAddOns().empty()) << append;
    }
}

TEST_F(RuleSetDialogTest, ReplacingStartsOverFromTheFile)
{
    CRuleSetDialog dlg(m_ref, TRUE);
    RunModal(dlg, [&](HWND h) {
        // The append comes first so that there is an add-on name and a merged set for the
        // replacement to discard.
        Load(h, m_addOn, true);
        // Leaving the first data type makes the return to "Disk" after the replacement visible.
        Choose(h, IDC_RULESET_DATA_TYPE, 1);
        SelectListEntry(h, IDC_RULESET_RULES, 0);
        Load(h, m_addOn, false);

        EXPECT_EQ(tov::WindowText(h), "Rule Set - addon");
        EXPECT_STREQ(dlg.GetRuleSetRef().GetBase(), m_addOn.c_str());
        EXPECT_TRUE(dlg.GetRuleSetRef().GetAddOns().empty());
        EXPECT_EQ(Text(h, IDC_RULESET_DATA_TYPE), "Disk");
        // Categories that would change nothing are dropped; an ignored one stays.
        EXPECT_EQ(Categories(h), (Names{"<All>", "Fonts", "Left Out"}));
        EXPECT_EQ(Rules(h), Names{"Copy Mail Folders"});
        EXPECT_EQ(ListSelection(h, IDC_RULESET_RULES), -1);
        // What the dialog works on is the new set.
        CTypeRuleSet *disk = SetOf(dlg)->FindTypeRuleSet(RULE_TYPE_DISK);
        // Pointers are compared, not contents, to catch a dialog that still refers to the type or
        // category of the set it had before.
        EXPECT_EQ(dlg.GetTypeRuleSet(), disk);
        EXPECT_EQ(dlg.GetBranchRuleSet(), disk->FindBranchRuleSet("<All>"));
        // The rule appears once, so nothing from the earlier append was carried into the new set.
        EXPECT_EQ(RuleNames(SetOf(dlg), RULE_TYPE_REGISTRY, "Settings"), Names{"Copy Run Entries"});
        SelectListEntry(h, IDC_RULESET_RULES, 0);
        Toggle(h, IDC_RULESET_IGNORE);
        // The toggle has to reach the category of the new set; a stale pointer would leave this
        // value at 1.
        EXPECT_EQ(disk->FindBranchRuleSet("<All>")->GetInclude(), 0);
        tov::ClickButton(h, IDOK);
    });
}

TEST_F(RuleSetDialogTest, SavingAndLoadingBack)
{
    // Until a path is set, this object answers the file prompt as a user who cancels.
    PromptAnswer prompt;
    std::string saved = m_dir / "saved.qdr";
    CRuleSetDialog dlg(m_ref, TRUE);
    RunModal(dlg, [&](HWND h) {
        Load(h, m_addOn, true);
        SelectListEntry(h, IDC_RULESET_RULES, 0);
        // The IDYES answer is for the question that Remove asks.
        tov::MessageBoxCapture boxes(IDYES);
        Press(h, ID_RULESET_REMOVE);

        // The user cancels the prompt: nothing is written.
        Press(h, IDC_RULESET_SAVE);
        ASSERT_EQ(prompt.AskedFor().size(), 1u);
        EXPECT_FALSE(prompt.AskedFor()[0].open);
        // The prompt starts from the base path even though an add-on has been loaded since.
        EXPECT_EQ(prompt.AskedFor()[0].start, m_base);
        EXPECT_FALSE(tov::FileExists(saved));
        EXPECT_EQ(dlg.GetRuleSetRef().GetAddOns().size(), 1u);

        prompt.Set(saved);
        Press(h, IDC_RULESET_SAVE);
        EXPECT_TRUE(tov::FileExists(saved));
        EXPECT_EQ(tov::WindowText(h), "Rule Set - saved");
        EXPECT_STREQ(dlg.GetRuleSetRef().GetBase(), saved.c_str());
        // The saved file becomes the new base and already contains the add-on's rules, so keeping
        // the add-on name would apply them a second time on the next load.
        EXPECT_TRUE(dlg.GetRuleSetRef().GetAddOns().empty());
        tov::ClickButton(h, IDOK);
    });

    // The file holds the merged and edited set, and it opens in the editor again.
    CRuleSetRef reloaded;
    reloaded.SetBase(saved.c_str());
    ASSERT_TRUE(reloaded.LoadRuleSets());
    // Equal bytes show that saving keeps everything, including categories without rules, which
    // comparing rule names would miss.
    EXPECT_EQ(BodyOf(*reloaded.GetRuleSet()), BodyOf(*SetOf(dlg)));
    EXPECT_EQ(RuleNames(reloaded.GetRuleSet(), RULE_TYPE_DISK, "<All>"),
              (Names{"Copy Documents", "<Default>", "Copy Mail Folders"}));
    CRuleSetDialog again(reloaded, TRUE);
    RunModal(again, [&](HWND h) {
        EXPECT_EQ(tov::WindowText(h), "Rule Set - saved");
        EXPECT_EQ(Rules(h), (Names{"Copy Documents", "<Default>", "Copy Mail Folders"}));
    });

    // A save that fails keeps the names.
    CRuleSetDialog failing(m_ref, TRUE);
    // The folder does not exist, so the write must fail. The dialog still starts from "base"
    // because the earlier one changed only its own reference.
    prompt.Set(m_dir / "no such folder\\x.qdr");
    tov::MessageBoxCapture boxes;
    RunModal(failing, [&](HWND h) {
        Press(h, IDC_RULESET_SAVE);
        EXPECT_EQ(tov::WindowText(h), "Rule Set - base");
    });
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_STREQ(failing.GetRuleSetRef().GetBase(), m_base.c_str());
}

TEST_F(RuleSetDialogTest, OkHandsTheEditedSetOverAndCancelDoesNot)
{
    std::string original = BodyOf(*m_ref.GetRuleSet());
    // The pointer is kept as well as the bytes, so that Cancel is shown to leave the very same set
    // object in place, not an equal copy.
    const CGlobalRuleSet *held = m_ref.GetRuleSet();
    tov::MessageBoxCapture boxes(IDYES);

    // Cancel: the reference keeps its set, untouched.
    OnWindow("Rule Set - base", [&](HWND h) {
        SelectListEntry(h, IDC_RULESET_RULES, 0);
        Press(h, ID_RULESET_REMOVE);
        tov::ClickButton(h, IDCANCEL);
    });
    // Edit builds and runs the dialog itself, which is why the handler above finds the window by
    // its title and had to be registered first.
    EXPECT_FALSE(CRuleSetDialog::Edit(m_ref, TRUE));
    EXPECT_EQ(m_ref.GetRuleSet(), held);
    EXPECT_EQ(BodyOf(*m_ref.GetRuleSet()), original);

    // OK: the reference takes the edited composition and set.
    OnWindow("Rule Set - base", [&](HWND h) {
        SelectListEntry(h, IDC_RULESET_RULES, 0);
        Press(h, ID_RULESET_REMOVE);
        Load(h, m_addOn, true);
        tov::ClickButton(h, IDOK);
    });
    EXPECT_TRUE(CRuleSetDialog::Edit(m_ref, TRUE));
    EXPECT_STREQ(m_ref.GetBase(), m_base.c_str());
    ASSERT_EQ(m_ref.GetAddOns().size(), 1u);
    EXPECT_STREQ(m_ref.GetAddOns()[0], m_addOn.c_str());
    // The temp rule was removed before the append, so the handed-over list is the two remaining
    // base rules followed by the add-on's rule.
    EXPECT_EQ(RuleNames(m_ref.GetRuleSet(), RULE_TYPE_DISK, "<All>"),
              (Names{"Copy Documents", "<Default>", "Copy Mail Folders"}));
}

TEST_F(RuleSetDialogTest, ReadOnlyChangesNothingButSavesTheSet)
{
    PromptAnswer prompt(m_dir / "copy.qdr");
    tov::MessageBoxCapture boxes(IDYES);
    std::string original = BodyOf(*m_ref.GetRuleSet());
    OnWindow("Rule Set - base", [&](HWND h) {
        SelectListEntry(h, IDC_RULESET_RULES, 1);
        EXPECT_EQ(Commands(h), "101000");
        // Commands reaching the dialog anyway change nothing and open nothing.
        for (int id : {ID_RULESET_ADD, ID_RULESET_REMOVE, ID_RULESET_MOVE_UP, ID_RULESET_MOVE_DOWN, IDC_RULESET_LOAD})
            tov::ClickButton(h, id);
        // The box must spring back as well: both the set and the visible check mark have to stay
        // as they were.
        Toggle(h, IDC_RULESET_IGNORE);
        EXPECT_FALSE(::IsDlgButtonChecked(h, IDC_RULESET_IGNORE));
        EXPECT_EQ(Rules(h), (Names{"Ignore Temp Files", "Copy Documents", "<Default>"}));

        // The rule can be looked at only.
        OnWindow("View Rule", [&](HWND hRule) {
            EXPECT_FALSE(Enabled(hRule, IDC_RULE_ACTION));
            ::SetDlgItemTextA(hRule, IDC_RULE_DESCRIPTION, "Changed");
            // Even OK discards the changed description, as the list shows after the view closes.
            tov::ClickButton(hRule, IDOK);
        });
        Press(h, ID_RULESET_EDIT);
        EXPECT_EQ(Rules(h)[1], "Copy Documents");

        // Saving is allowed in read-only mode and renames the dialog's own base, which the title
        // reflects, while m_ref keeps its path.
        Press(h, IDC_RULESET_SAVE);
        EXPECT_EQ(tov::WindowText(h), "Rule Set - copy");
        tov::ClickButton(h, IDOK);
    });
    // The result is TRUE because OK was pressed, even in read-only mode, so a caller cannot take
    // it to mean that the set changed.
    EXPECT_TRUE(CRuleSetDialog::Edit(m_ref, FALSE));
    // No box at all means that the Remove command was dropped before it could ask its question.
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(BodyOf(*m_ref.GetRuleSet()), original);
    EXPECT_STREQ(m_ref.GetBase(), m_base.c_str()) << "a view hands nothing back";

    CGlobalRuleSet copy;
    ASSERT_TRUE(copy.Load((m_dir / "copy.qdr").c_str()));
    EXPECT_EQ(BodyOf(copy), original);
}

TEST_F(RuleSetDialogTest, AReferenceWithoutASetGetsAnEmptyOne)
{
    CRuleSetRef empty;
    CRuleSetDialog dlg(empty, TRUE);
    // The constructor already supplies the empty set, before the window is opened.
    ASSERT_NE(SetOf(dlg), nullptr);
    RunModal(dlg, [&](HWND h) {
        EXPECT_EQ(tov::WindowText(h), "Rule Set - ");
        EXPECT_TRUE(Categories(h).empty());
        // Without a category even the list and Add are disabled; they need a typed category name
        // or a loaded file.
        EXPECT_EQ(Commands(h), "000000");
        // Browsing for a file puts the chosen path in the load dialog.
        PromptAnswer prompt(m_base);
        OnWindow("Load Rule Set", [&](HWND hLoad) {
            EXPECT_EQ(Text(hLoad, IDC_LOAD_FILE), "");
            Press(hLoad, IDC_LOAD_BROWSE);
            EXPECT_EQ(Text(hLoad, IDC_LOAD_FILE), m_base);
            // The mode is left at its default, Replace All, so the chosen file becomes the base
            // and its name appears in the title.
            tov::ClickButton(hLoad, IDOK);
        });
        Press(h, IDC_RULESET_LOAD);
        ASSERT_EQ(prompt.AskedFor().size(), 1u);
        EXPECT_TRUE(prompt.AskedFor()[0].open);
        EXPECT_EQ(tov::WindowText(h), "Rule Set - base");
        EXPECT_EQ(Rules(h), (Names{"Ignore Temp Files", "Copy Documents", "<Default>"}));
        tov::ClickButton(h, IDOK);
    });
    // Even after OK the reference passed to the constructor has no set; handing the result over is
    // the work of CRuleSetDialog::Edit, which is not used here.
    EXPECT_EQ(empty.GetRuleSet(), nullptr) << "the caller's reference is the caller's";
}
