// Reading menu files: required and optional items, the controls it builds and refuses, the
// handler it names, and the custom data.
#include "menu_fixture.h"

#include "MenuButton.h"
#include "MenuObject.h"

#include <map>

namespace {

// Tests reading whole menu documents: each test builds menu text, passes it to the fixture's Load,
// and checks the menu it returns, or nullptr, along with the log lines written. WithoutItem writes
// a menu with every required item but one, and the parameterised suite feeds it one MissingItem at
// a time. The other tests use the fixture's MenuText and Button helpers. ControlOfKind gives each
// kind of control all the keys it requires, so the range tests that use it can fail only on the
// coordinates.
struct MissingItem {
    const char* item;    // the element left out
    const char* logLine; // what the log must say
};

// Runs each test once per MissingItem from the instantiation below.
class MenuFileTest : public MenuTest, public testing::WithParamInterface<MissingItem> {};

// The document without one of its required items.
std::string WithoutItem(const std::string& item)
{
    // The menu's name, Test, is the one that appears in the failure log lines checked in the other
    // tests.
    std::string text = "<?xml version=\"1.0\" ?>\n<menu name=\"Test\">\n";
    for (const auto& [name, body] :
         std::vector<std::pair<std::string, std::string>>{{"position", "0,0"},
                                                          {"size", "640,480"},
                                                          {"backcolor", "0"},
                                                          {"menuhandler", "testhandler"},
                                                          {"objects", ""}}) {
        // Every item but the named one is written, in a fixed order. objects is empty, so the menu
        // would have no controls even if it loaded.
        if (name != item) {
            text += "<" + name + ">" + body + "</" + name + ">\n";
        }
    }
    return text + "</menu>\n";
}

TEST_P(MenuFileTest, EachRequiredItemFailsTheMenuWithItsLogLine)
{
    const MissingItem& c = GetParam();
    EXPECT_EQ(Load(WithoutItem(c.item)), nullptr);
    EXPECT_NE(LogText().find(c.logLine), std::string::npos) << LogText();
    // The absence of the finish line shows that initialisation stopped at the missing item.
    EXPECT_EQ(LogText().find("Finished Menu::Init"), std::string::npos);
}

// The last argument names each instance after its item, so the name ends in position, size and so
// on.
INSTANTIATE_TEST_SUITE_P(
    Required, MenuFileTest,
    testing::Values(MissingItem{"position", "The node 'position' does not exist"},
                    MissingItem{"size", "The node 'size' does not exist"},
                    MissingItem{"backcolor", "The node 'backcolor' does not exist"},
                    MissingItem{"menuhandler", "The node 'menuhandler' does not exist"},
                    MissingItem{"objects", "The node 'objects' does not exist"}),
    [](const testing::TestParamInfo<MissingItem>& info) { return std::string(info.param.item); });

TEST_F(MenuTest, MissingNameAttributeFailsTheMenu)
{
    std::string text = MenuText("");
    // 12 is the length of ` name="Test"` including its leading space, so only the attribute is cut
    // out.
    text.replace(text.find(" name=\"Test\""), 12, "");
    EXPECT_EQ(Load(text), nullptr);
}

TEST_F(MenuTest, OptionalItemsMayAllBeAbsent)
{
    const auto menu = Load(MenuText(Button("b", 0, 0)));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->HasCursor());
    EXPECT_EQ(menu->GetBackPicture(), nullptr);
    EXPECT_FALSE(menu->IsFooterSuppressed());
    EXPECT_EQ(menu->GetCustom("anything"), "");
    EXPECT_EQ(menu->GetFileName(), "test.mnu");
    // The button is the only control, so it takes the focus; the handler named in the file was
    // initialised once.
    EXPECT_EQ(menu->GetFocusedName(), "b");
    EXPECT_EQ(TestHandler().inits, 1);
}

TEST_F(MenuTest, CursorOnlyForShowExactlyTrue)
{
    // Only the exact text true turns the cursor on; True, 1 and an empty value all leave it off.
    for (const auto& [attribute, shown] : std::vector<std::pair<std::string, bool>>{
             {"true", true}, {"True", false}, {"1", false}, {"", false}}) {
        const auto menu = Load(MenuText("", "<cursor show=\"" + attribute + "\" />\n"));
        ASSERT_NE(menu, nullptr) << attribute;
        EXPECT_EQ(menu->HasCursor(), shown) << attribute;
        EXPECT_EQ(menu->GetCursorPosition(), (shown ? XPoint{320, 240} : XPoint{0, 0}))
            << attribute;
    }
}

TEST_F(MenuTest, UnknownControlIsSkippedAndTheOthersLoad)
{
    // slider is not a known kind. The loader logs it with the menu's name and goes on to load the
    // button.
    const auto menu =
        Load(MenuText("<slider name=\"s\"><pos>0,0</pos><size>1,1</size><visible>1</visible>"
                      "</slider>\n" +
                      Button("b", 0, 0)));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetControl("s"), nullptr);
    EXPECT_NE(menu->GetControl("b"), nullptr);
    EXPECT_NE(LogText().find("Failed to init UI object: slider for menu: Test"), std::string::npos);
}

TEST_F(MenuTest, ControlMissingACommonKeyIsSkipped)
{
    // This button lacks the common visible key, so it is refused with two log lines while b still
    // loads.
    const auto menu = Load(MenuText(
        "<button name=\"novis\"><pos>0,0</pos><size>1,1</size></button>\n" + Button("b", 0, 0)));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetControl("novis"), nullptr);
    EXPECT_NE(LogText().find("The node 'visible' does not exist"), std::string::npos);
    EXPECT_NE(LogText().find("Failed to init UI object: button for menu: Test"), std::string::npos);
}

TEST_F(MenuTest, DuplicateNameKeepsTheFirstControl)
{
    // The second twin, at (50, 50), is refused, so the first keeps its x of 10 and the name
    // appears only once.
    const auto menu = Load(MenuText(Button("twin", 10, 10) + Button("twin", 50, 50)));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetControl("twin"), nullptr);
    EXPECT_EQ(menu->GetControl("twin")->GetPosition().x, 10);
    EXPECT_EQ(menu->GetControlNames(), std::vector<std::string>{"twin"});
    EXPECT_NE(LogText().find("Failed to init UI object: button for menu: Test"), std::string::npos);
}

TEST_F(MenuTest, HandlerThatIsNotRegisteredOrFailsFailsTheMenu)
{
    // One name is never registered, and the other handler's Init fails; either way Load returns
    // nullptr.
    for (const char* handler : {"nosuchhandler", "failinghandler"}) {
        EXPECT_EQ(Load(MenuText("", "", handler)), nullptr) << handler;
    }
    EXPECT_NE(LogText().find("Message handler failed to initialize for the menu: Test"),
              std::string::npos);
    EXPECT_EQ(MenuHandlerRegistry::Find("nosuchhandler"), nullptr);
}

TEST_F(MenuTest, XmlErrorFromTheHandlerInitFailsTheMenu)
{
    // throwOnInit makes the test handler's Init raise an error for a missing node. The load fails
    // and the error's message reaches the log.
    TestHandler().throwOnInit = true;
    EXPECT_EQ(Load(MenuText(Button("b", 0, 0))), nullptr);
    EXPECT_NE(LogText().find("The node 'btn_missing' does not exist"), std::string::npos);
}

TEST_F(MenuTest, RegistryKeepsTheFirstHandlerOfAName)
{
    ScriptedHandler& first = TestHandler();
    // A second handler is registered under the same name, yet Find still returns the one
    // registered first.
    ScriptedHandler second("testhandler");
    second.Register();
    EXPECT_EQ(MenuHandlerRegistry::Find("testhandler"), &first);
}

TEST_F(MenuTest, CustomDataTextOrSerialisedChild)
{
    // title appears twice and the later text wins. list has an element child, so its value is that
    // child serialised as a document that starts with an XML declaration; rfind(..., 0) == 0
    // checks that prefix.
    const auto menu = Load(MenuText("", "<custom><title>Hello</title><list><item>1</item></list>"
                                        "<title>Again</title></custom>\n"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetCustom("title"), "Again");
    const std::string list = menu->GetCustom("list");
    EXPECT_EQ(list.rfind("<?xml", 0), 0u) << list;
    EXPECT_NE(list.find("<item>1</item>"), std::string::npos) << list;
}

TEST_F(MenuTest, ControlPositionIsRelativeToTheMenu)
{
    std::string text = MenuText(Button("b", 10, 20, 30, 40));
    // 13 is the length of "<position>0,0", so the menu moves to (100, 50).
    text.replace(text.find("<position>0,0"), 13, "<position>100,50");
    const auto menu = Load(text);
    ASSERT_NE(menu, nullptr);
    MenuObject* b = menu->GetControl("b");
    // The button's position is 10 + 100 and 20 + 50.
    EXPECT_EQ(b->GetPosition().x, 110);
    EXPECT_EQ(b->GetPosition().y, 70);
    // The hit area includes its origin and runs to 110 + 30 - 1 = 139 and 70 + 40 - 1 = 109; one
    // pixel past either edge misses.
    EXPECT_TRUE(b->HitTest(XPoint{110, 70}));
    EXPECT_TRUE(b->HitTest(XPoint{139, 109}));
    EXPECT_FALSE(b->HitTest(XPoint{140, 70}));
    EXPECT_FALSE(b->HitTest(XPoint{110, 110}));
}

TEST_F(MenuTest, PlacesAndSizesFarOutsideAnyScreenAreRefused)
{
    struct Case {
        const char* position; // the menu's own
        int x, w;
    };
    // The cases are: x at INT_MAX; 10 + 2147483600, which sums past INT_MAX; x at INT_MIN; a width
    // of INT_MAX; a menu at INT_MAX that moves the button; and x 65537, one more than the x that
    // the edge case below accepts.
    for (const Case c : {Case{"0,0", 2147483647, 100}, Case{"10,0", 2147483600, 100},
                         Case{"0,0", -2147483647 - 1, 100}, Case{"0,0", 0, 2147483647},
                         Case{"2147483647,0", 10, 100}, Case{"0,0", 65537, 1}}) {
        // Each menu also has an ordinary button, which shows that the load itself goes on.
        std::string text = MenuText(Button("far", c.x, 0, c.w) + Button("b", 0, 0));
        text.replace(text.find("<position>0,0"), 13, std::string("<position>") + c.position);
        const auto menu = Load(text);
        ASSERT_NE(menu, nullptr) << c.position << " " << c.x << " " << c.w;
        EXPECT_EQ(menu->GetControl("far"), nullptr) << c.position << " " << c.x << " " << c.w;
        EXPECT_NE(LogText().find("Menu object 'far' lies out of range"), std::string::npos);
    }
    // x 65536 and y -65536 with a width of 65536 are still accepted; the last column is 65536 +
    // 65536 - 1 = 131071.
    const auto edge = Load(MenuText(Button("edge", 65536, -65536, 65536, 1)));
    ASSERT_NE(edge, nullptr);
    ASSERT_NE(edge->GetControl("edge"), nullptr);
    EXPECT_TRUE(edge->GetControl("edge")->HitTest(XPoint{131071, -65536}));
}

// A control named "c" of that kind with every key the kind requires, at (x, 0), w wide.
std::string ControlOfKind(const std::string& kind, int x, int w)
{
    // These are the keys each kind requires beyond name, pos, size and visible; at throws for a
    // kind that is not listed.
    static const std::map<std::string, std::string> kKeys = {
        {"button", ""},
        {"checkbox", "<backcolor>ff000000</backcolor><checkarea>2,3,16,14</checkarea>"
                     "<boxcolor>ffffffff</boxcolor><checkcolor>ff00ff00</checkcolor>"
                     "<selectedcolor>80ffffff</selectedcolor>"},
        {"imagebox", ""},
        {"listbox", "<sprite filename=\"arrows.tga\"><size>16,12</size><frames>4</frames>"
                    "<framesperrow>4</framesperrow></sprite><bordercolor>ffffff</bordercolor>"
                    "<backcolor>000000</backcolor><highlightcolor>80ff0000</highlightcolor>"
                    "<itemarea>2,2,20,16</itemarea><font>fnt_tahoma_10pt</font>"
                    "<topbuttonpos>24,0</topbuttonpos><bottombuttonpos>24,8</bottombuttonpos>"},
        {"progressbar", "<maxval>10</maxval><minval>0</minval><value>5</value>"
                        "<progressrect>1,1,38,18</progressrect><orientation>h</orientation>"},
        {"textbox", "<text>t</text><backimage></backimage><font>fnt_tahoma_10pt</font>"
                    "<readonly>1</readonly>"},
    };
    return "<" + kind + " name=\"c\"><pos>" + std::to_string(x) + ",0</pos><size>" +
           std::to_string(w) + ",20</size><visible>1</visible>" + kKeys.at(kind) + "</" + kind +
           ">\n";
}

TEST_F(MenuTest, EveryKindOfControlFarOutsideAnyScreenIsRefused)
{
    for (const char* kind :
         {"button", "checkbox", "imagebox", "listbox", "progressbar", "textbox"}) {
        SCOPED_TRACE(kind);
        const auto near = Load(MenuText(ControlOfKind(kind, 10, 40) + Button("b", 0, 40)));
        ASSERT_NE(near, nullptr);
        ASSERT_NE(near->GetControl("c"), nullptr) << "the element itself is whole";
        // x 65537, INT_MAX, INT_MIN and a width of INT_MAX must each drop c while b still loads.
        for (const auto& [x, w] : std::vector<std::pair<int, int>>{
                 {65537, 40}, {2147483647, 40}, {-2147483647 - 1, 40}, {10, 2147483647}}) {
            const auto far = Load(MenuText(ControlOfKind(kind, x, w) + Button("b", 0, 40)));
            ASSERT_NE(far, nullptr) << x << " " << w;
            EXPECT_EQ(far->GetControl("c"), nullptr) << x << " " << w;
            EXPECT_NE(far->GetControl("b"), nullptr) << x << " " << w;
        }
    }
    EXPECT_NE(LogText().find("Menu object 'c' lies out of range"), std::string::npos);
}

TEST_F(MenuTest, MissingFileOrParseErrorLoadsNothing)
{
    auto menu = std::make_unique<Menu>();
    // A file that is not there makes Load return false. A document cut off inside position does
    // not parse, so it gives nullptr.
    EXPECT_FALSE(menu->Load("nothere.mnu"));
    EXPECT_EQ(Load("<menu name=\"x\"><position>"), nullptr);
}

} // namespace
