/*
 * Builds the menus' test bench. MakeRoot fills a scratch data root with the build tree's fonts.
 * The MenuTest constructor points QUELLBAY_DATA_DIR at that root, restarts the log manager, resets
 * the shared test handler, starts headless graphics and an input manager over the fake machine's
 * backend, and installs the fake services as the current MenuServices instance; the destructor
 * puts the previous instance back. Tests build documents with MenuText and Button, load them
 * through Load, and steer the pointer with MoveMouse, which polls input so the next menu Update
 * sees the motion.
 */
#include "menu_fixture.h"

#include "XLogManager.h"
#include "XMLError.h"

namespace fs = std::filesystem;

namespace {

// The directories are created first because copy_file does not create missing parents.
fs::path MakeRoot()
{
    const fs::path root = testfiles::Scratch() / "data";
    fs::create_directories(root / "resources");
    // The generated fonts of the build tree, so text boxes measure real glyphs.
    for (const char* stem : {"fnt_tahoma_8pt", "fnt_tahoma_10pt"}) {
        for (const char* ext : {".tga", ".ini"}) {
            const fs::path from =
                fs::path(QUELLBAY_STAGE_DIR) / "resources" / (stem + std::string(ext));
            // With the error_code overload a font that is missing from the stage directory is
            // skipped silently, not thrown. Two stems times two extensions means up to four files
            // are copied.
            std::error_code ec;
            fs::copy_file(from, root / "resources" / from.filename(),
                          fs::copy_options::overwrite_existing, ec);
        }
    }
    return root;
}

} // namespace

bool ScriptedHandler::Init(Menu* menu)
{
    // The call is counted before anything can throw, so an Init that throws still shows up in
    // inits.
    ++inits;
    input_ = menu->GetInput();
    if (throwOnInit) {
        // The handler throws instead of returning, so tests can see how a loader deals with an
        // XMLError raised from a handler's Init.
        throw XMLError(XMLError::kNodeMissing, "btn_missing");
    }
    return initResult;
}

bool ScriptedHandler::Update(Menu* menu)
{
    ++updates;
    if (onUpdate) {
        onUpdate(menu);
    }
    return updateResult;
}

ScriptedHandler& TestHandler()
{
    // Both handlers are function statics that live for the whole test program, so the guarded
    // initialiser registers each only once and later tests reuse them. Each MenuTest resets
    // "testhandler", but never "failinghandler", whose initResult stays false.
    static ScriptedHandler handler("testhandler");
    static ScriptedHandler failing("failinghandler");
    static const bool registered = [] {
        handler.Register();
        failing.initResult = false;
        failing.Register();
        return true;
    }();
    (void)registered;
    return handler;
}

// root_ must be built before dataDir_, which takes root_.c_str(), so the member order in the
// header matters.
MenuTest::MenuTest() : root_(MakeRoot()), dataDir_("QUELLBAY_DATA_DIR", root_.c_str()), machine_(0)
{
    // The log manager is shut down before Instance is reached, so each test gets its own log and
    // not one left over from an earlier test.
    XLogManager::Shutdown();
    XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
    XLogManager::Instance()->SetLevel(100);
    // The shared handler's verdicts, callback and counters are reset, or one test's settings would
    // carry over into the next.
    ScriptedHandler& handler = TestHandler();
    handler.initResult = true;
    handler.throwOnInit = false;
    handler.updateResult = true;
    handler.onUpdate = nullptr;
    handler.inits = handler.updates = 0;

    graphics_ = std::make_unique<XGraphics>();
    graphics_->InitHeadless(640, 480);
    // The backend is moved out of machine_, which keeps its mouse pointer so MoveMouse can still
    // write the device state.
    input_ = std::make_unique<XInputMgr>(std::move(machine_.backend), 50);
    input_->Bind(kXAxis, kInputTypeMouse, 0, 0, "x", false);
    input_->Bind(kYAxis, kInputTypeMouse, 0, 4, "y", false);
    input_->Bind(12, kInputTypeKeyboard, 0, 0x1C, "accept", true);
    input_->Bind(13, kInputTypeMouse, 0, 12, "click", true);
    services_.graphics = graphics_.get();
    services_.input = input_.get();
    // The instance that was current before is kept so the destructor can restore it.
    previous_ = MenuServices::SetInstance(&services_);
}

MenuTest::~MenuTest()
{
    // Retired menus are destroyed while the fake services are still the installed instance, before
    // the previous instance comes back.
    services_.retired.clear();
    MenuServices::SetInstance(previous_);
    XLogManager::Shutdown();
}

void MenuTest::WriteResource(const std::string& file, const std::string& text) const
{
    const fs::path path = root_ / "resources" / file;
    fs::create_directories(path.parent_path());
    // ASSERT_TRUE returns only from this helper, so the calling test goes on even after a failed
    // write.
    ASSERT_TRUE(testfiles::Write(path, text));
}

std::string MenuTest::MenuText(const std::string& objects, const std::string& extra,
                               const std::string& handler)
{
    // Example: MenuText("") names testhandler and has an empty objects element. A handler name
    // that is not registered still yields a well-formed document.
    return "<?xml version=\"1.0\" ?>\n<menu name=\"Test\">\n<position>0,0</position>\n"
           "<size>640,480</size>\n<backcolor>ff000000</backcolor>\n<menuhandler>" +
           handler + "</menuhandler>\n" + extra + "<objects>\n" + objects + "</objects>\n</menu>\n";
}

std::string MenuTest::Button(const std::string& name, int x, int y, int w, int h, bool visible,
                             const std::string& extra)
{
    // Example: Button("a", 0, 30) gives <button
    // name="a"><pos>0,30</pos><size>100,20</size><visible>1</visible></button>.
    return "<button name=\"" + name + "\"><pos>" + std::to_string(x) + "," + std::to_string(y) +
           "</pos><size>" + std::to_string(w) + "," + std::to_string(h) + "</size><visible>" +
           (visible ? "1" : "0") + "</visible>" + extra + "</button>\n";
}

std::unique_ptr<Menu> MenuTest::Load(const std::string& text)
{
    // Every load overwrites the same test.mnu. A failed Menu::Load gives nullptr instead of a
    // half-loaded menu.
    WriteResource("test.mnu", text);
    auto menu = std::make_unique<Menu>();
    if (!menu->Load("test.mnu")) {
        return nullptr;
    }
    return menu;
}

void MenuTest::MoveMouse(int dx, int dy)
{
    // The values are set, not added, so each poll reports exactly this much motion. MoveMouse(0,
    // 0) therefore reports none.
    machine_.mouse->mouse.x = dx;
    machine_.mouse->mouse.y = dy;
    input_->PollAll();
}

std::string MenuTest::LogText() const
{
    // The log is read back from its file, so a test sees only what the log manager has written
    // there.
    return testfiles::Read(XLogManager::Instance()->GetLog()->GetFilePath());
}
