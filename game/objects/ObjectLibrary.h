// Object prototypes by file: each object file is read once per level and every requester gets
// a fresh copy made by its class's copy constructor. The root tag of a file selects the class
// from the kind table (exact match, case included); a kind is usable once its class is listed
// there, and a tag of any other kind logs "Unknown object type: " and gives null.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

class GameObject;

// One object class the library can make: its root tag, its type id, a default constructor
// and a copy constructor from a prototype of that class.
struct ObjectKind {
    const char* tag = "";
    int typeId = 0;
    GameObject* (*make)() = nullptr;
    GameObject* (*copy)(const GameObject& prototype) = nullptr;
};

class ObjectLibrary {
public:
    ObjectLibrary() = default;
    // Clear.
    ~ObjectLibrary();
    ObjectLibrary(const ObjectLibrary&) = delete;
    ObjectLibrary& operator=(const ObjectLibrary&) = delete;

    // A copy of the prototype read from path (a data-root relative path, backslashes allowed);
    // the file is read only when no prototype is cached. Null, with nothing cached, when the
    // file cannot be parsed, its root tag is no known kind, its class refuses it, or it names
    // itself as a drop (directly or through other files) while being read.
    GameObject* Get(const std::string& path);
    // A copy of any object of a known kind; null for null or an unknown type id.
    static GameObject* Clone(const GameObject* prototype);
    // Deletes every prototype. Copies handed out stay valid.
    void Clear();
    bool IsCached(const std::string& path) const { return prototypes_.count(path) != 0; }

    // Adds a class to the kind table, or replaces the one with the same tag. Each object class
    // is added once, by the built-in table in ObjectLibrary.cpp; tests add stand-ins.
    static void RegisterKind(const ObjectKind& kind);
    // Puts every built-in class back in place of a stand-in registered under its tag.
    static void RegisterBuiltInKinds();
    static const ObjectKind* FindKindByTag(const std::string& tag);
    static const ObjectKind* FindKindByType(int typeId);

private:
    std::map<std::string, std::unique_ptr<GameObject>> prototypes_;
    std::set<std::string> loading_; // files being read now, to refuse a file that drops itself
};

// The copy operation of a kind whose copy constructor takes its own class.
template <class T> GameObject* CopyObjectAs(const GameObject& prototype)
{
    return new T(static_cast<const T&>(prototype));
}

template <class T> GameObject* MakeObject()
{
    return new T();
}
