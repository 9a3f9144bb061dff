#pragma once
// Where the player left the interface windows: window id -> top-left corner, kept for the
// whole run, read from "character/UiLocationInfo.xml" in the user folder when the game mode
// starts and written back when it ends. Main thread only.
#include <cstdint>
#include <map>
#include <utility>

class CUiLocationInfo
{
public:
    static constexpr const char* FILE_NAME = "UiLocationInfo.xml";

    // Inserts or replaces the position of the window.
    static void Set(int32_t uiid, int32_t x, int32_t y);
    // False, outputs untouched, when the window has no position; else the position clamped
    // to a screen of screenWidth x screenHeight for a window of width x height.
    static bool Find(int32_t uiid, int32_t& x, int32_t& y, int32_t width, int32_t height, int32_t screenWidth,
                     int32_t screenHeight);

    // Reads the file of the character folder into the store (the store keeps what it holds).
    static void Load() { LoadFile(FILE_NAME); }
    // Writes the whole store; false, reported, when the file could not be written (the file
    // on the disk is then left as it was).
    static bool Save() { return SaveFile(FILE_NAME); }

    // The same with another file of the character folder; a name that would leave the folder
    // is refused (nothing read, nothing written, reported).
    static void LoadFile(const char* fileName);
    static bool SaveFile(const char* fileName);

    static const std::map<int32_t, std::pair<int32_t, int32_t>>& GetStore() { return Store(); }
    // Forgets every position, as at the start of a run.
    static void Clear() { Store().clear(); }

private:
    static std::map<int32_t, std::pair<int32_t, int32_t>>& Store();
};
