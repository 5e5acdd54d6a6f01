// A control profile: one named "profile" of the controls file, bound into the input manager on
// activation, plus the editing of its keyboard bindings for the options screen. The player's
// edited copy in the player data folder wins over the shipped file; edits are written only there.
#pragma once

#include "XXMLNode.h"

#include <filesystem>
#include <string>
#include <vector>

class XInputMgr;

class XControlProfile {
public:
    // ParseTrigger's result for a placeholder ("kb...", "jy...") or an unusable trigger.
    static constexpr int kNoTrigger = -1;

    // input: receives the bindings (not owned; may be null, then nothing binds). path: the
    // shipped file, relative to the data root ("resources\controls.xml"); an absolute path is
    // used as it is.
    XControlProfile(XInputMgr* input, std::string name, std::string path);

    // Appends {id, name}; the first entry of a name wins at lookup.
    void AddAction(int id, const std::string& name);

    // Empties every action, then binds this profile's controls from the controls file. A device
    // or control element missing an attribute is skipped, the error's text logged, and the rest
    // still binds. True when nothing was skipped and every device made so far was acquired.
    // A player copy that does not load (no document, or a root other than "input") is kept
    // aside as a numbered ".bad" file and the shipped file is read instead, with a log line.
    bool Activate();
    // Activate, for the start of the program: when a player's copy parses but does not
    // activate while the shipped file does, the copy is kept aside (as a copy that does not
    // parse is) with a log line naming it, and the shipped file's bindings stay. False when
    // the shipped file does not activate either; the player's copy is then left where it is.
    bool ActivateOrKeepCopyAside();

    // Empties the editing document and loads the controls file into it (as Activate reads it);
    // false when it cannot be read or parsed.
    bool LoadDocument();
    // Writes the editing document to the player data folder copy (temporary file, then rename)
    // and empties it. False, with the document kept, when the write fails or nothing is loaded.
    bool SaveDocument();

    // In the loaded document: the control of that action under this profile's device element
    // of that type whose "index" attribute (absent = 0) equals deviceIndex. keyName is the name
    // of its trigger, label its "text". Throws XMLError when any of them is missing.
    bool GetBinding(const std::string& deviceType, const std::string& deviceIndex,
                    const std::string& action, std::string& keyName, std::string& label);
    // The same control: "trigger" becomes code as "%02X", "text" becomes label. Throws like
    // GetBinding. Only the document changes.
    bool SetBinding(const std::string& deviceType, const std::string& deviceIndex,
                    const std::string& action, int code, const std::string& label);

    // The US-layout name of a key code (by its low byte); false and "" when it has none.
    static bool KeyName(std::string& out, int code);
    // "k" keyboard 3, "m" mouse 2, "j" joystick 4; 0 for anything else.
    static int DeviceTypeFromText(const std::string& text);
    // A trigger text as an unsigned hexadecimal number; kNoTrigger for a "kb"/"jy" placeholder,
    // an empty text or a value beyond the int range.
    static int ParseTrigger(const std::string& text);

    // Id of the first action entry of that name; -1 when none.
    int ActionIdByName(const std::string& name) const;

    // Where the controls file is read from: the player data folder copy when there is one,
    // else the shipped file.
    std::filesystem::path ReadPath() const;
    // The player data folder copy that SaveDocument writes.
    std::filesystem::path UserPath() const;

    const std::string& GetName() const { return name_; }
    const std::string& GetPath() const { return path_; }
    XXMLNode& GetDocument() { return document_; }

private:
    struct Action {
        int id;
        std::string name;
    };

    // The shipped file: path_ under the data root, or path_ itself when absolute.
    std::filesystem::path ShippedPath() const;
    // Loads the player copy into document, or when that does not load, keeps it aside and
    // loads the shipped file. False when neither gives an "input" document.
    bool LoadControls(XXMLNode& document) const;

    XXMLNode* FindControl(const std::string& deviceType, const std::string& deviceIndex,
                          const std::string& action);
    // Binds one device element's controls; false when one was skipped.
    bool BindDevice(const XXMLNode& device, bool profileDistinct);

    std::vector<Action> actions_;
    bool shippedOnly_ = false; // read the shipped file even when a player's copy exists
    XInputMgr* input_;
    std::string name_;
    std::string path_;
    XXMLNode document_;
};
