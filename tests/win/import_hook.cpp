// Rewriting this program's own import address table for the fault tests.
#include "import_hook.h"
#include "base/state.h"
#include <string.h>

// Points every import slot that holds from at to; the number of slots changed.
static int SwapSlots(void *from, void *to)
{
    // Walks the main module's import table from its PE headers: each import descriptor up to the
    // one with a zero name, and in each its bound address array (FirstThunk) up to the zero entry.
    // A slot changes only where it holds exactly from.
    BYTE *base = (BYTE *)GetModuleHandleA(NULL);
    IMAGE_NT_HEADERS *nt = (IMAGE_NT_HEADERS *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
    IMAGE_DATA_DIRECTORY directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // With no import directory there is nothing to swap, and the result is 0.
    if (!directory.VirtualAddress)
        return 0;
    int swapped = 0;
    for (IMAGE_IMPORT_DESCRIPTOR *module = (IMAGE_IMPORT_DESCRIPTOR *)(base + directory.VirtualAddress);
         module->Name; module++) {
        for (IMAGE_THUNK_DATA *slot = (IMAGE_THUNK_DATA *)(base + module->FirstThunk);
             slot->u1.Function; slot++) {
            void **address = (void **)&slot->u1.Function;
            if (*address != from)
                continue;
            DWORD protection;
            // Import slots may sit on read-only pages, so the page is made writable for the one
            // write and then given its earlier protection back.
            VirtualProtect(address, sizeof *address, PAGE_READWRITE, &protection);
            *address = to;
            VirtualProtect(address, sizeof *address, protection, &protection);
            swapped++;
        }
    }
    return swapped;
}

void *HookImport(const char *dll, const char *function, void *replacement)
{
    // Only a module that is already loaded is looked at. NULL comes back when it is not loaded,
    // does not export the function, or no slot of this program holds that address.
    HMODULE target = GetModuleHandleA(dll);
    void *original = target ? (void *)GetProcAddress(target, function) : NULL;
    return original && SwapSlots(original, replacement) > 0 ? original : NULL;
}

void RestoreImport(void *replacement, void *original)
{
    SwapSlots(replacement, original);
}

struct Lookup {
    const char *function;
    void *replacement;
};
static Lookup g_lookups[8];
static void *g_realGetProcAddress;

static FARPROC WINAPI LookingUp(HMODULE module, LPCSTR name)
{
    for (const Lookup &lookup : g_lookups) {
        // Lookups by ordinal have a zero high word and no string to compare, so they pass straight
        // to the real GetProcAddress, as does every name not in the table.
        if (lookup.function && HIWORD((ULONG_PTR)name) && strcmp(lookup.function, name) == 0)
            return (FARPROC)lookup.replacement;
    }
    return ((FARPROC(WINAPI *)(HMODULE, LPCSTR))g_realGetProcAddress)(module, name);
}

void *HookLookup(const char *function, void *replacement)
{
    // GetProcAddress is hooked only on the first call. RestoreLookup never unhooks it; it only
    // empties entries so that lookups pass through.
    if (!g_realGetProcAddress)
        g_realGetProcAddress = HookImport("kernel32.dll", "GetProcAddress", (void *)LookingUp);
    if (!g_realGetProcAddress)
        return NULL;
    // Asks the saved GetProcAddress directly, so the table is bypassed and the replacement is
    // never returned as the real function.
    void *real = (void *)((FARPROC(WINAPI *)(HMODULE, LPCSTR))g_realGetProcAddress)(GetModuleHandleA("kernel32.dll"),
                                                                                      function);
    for (Lookup &lookup : g_lookups) {
        // Takes the first of the eight entries that is empty or already holds the name. With all
        // eight held by other names, the result is NULL and nothing is hooked.
        if (!lookup.function || strcmp(lookup.function, function) == 0) {
            lookup.function = function;
            lookup.replacement = replacement;
            return real;
        }
    }
    return NULL;
}

void RestoreLookup(const char *function)
{
    for (Lookup &lookup : g_lookups) {
        if (lookup.function && strcmp(lookup.function, function) == 0)
            lookup.function = NULL;
    }
}

static BOOL WINAPI NotImplementedMove(LPCSTR, LPCSTR, DWORD)
{
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
}

void UseOldLine()
{
    g_ntPlatform = 0;
    HookLookup("MoveFileExA", (void *)NotImplementedMove);
}

static const char *g_watchedName;
static std::function<void()> g_beforeMaking;
static void *g_realCreateFile;

static HANDLE WINAPI WatchingCreateFile(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                        DWORD disposition, DWORD flags, HANDLE templateFile)
{
    size_t length = strlen(path), name = g_watchedName ? strlen(g_watchedName) : 0;
    // Fires only for CREATE_NEW on a path whose last part is the name, in any case: with
    // glyphs16.bin, a path ending in \glyphs16.bin matches, but one ending in \oldglyphs16.bin
    // does not.
    if (g_beforeMaking && disposition == CREATE_NEW && length > name && path[length - name - 1] == '\\' &&
        _stricmp(path + length - name, g_watchedName) == 0) {
        // Cleared before it runs, so it fires once, and an action that itself calls CreateFileA
        // passes straight through.
        std::function<void()> action = g_beforeMaking;
        g_beforeMaking = nullptr;
        action();
    }
    return ((HANDLE(WINAPI *)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE))g_realCreateFile)(
        path, access, share, security, disposition, flags, templateFile);
}

int BeforeMaking(const char *name, std::function<void()> action)
{
    g_watchedName = name;
    g_beforeMaking = action;
    // Hooked once; later calls only replace the name and the action.
    if (!g_realCreateFile)
        g_realCreateFile = HookImport("kernel32.dll", "CreateFileA", (void *)WatchingCreateFile);
    return g_realCreateFile != NULL;
}

void StopWatching()
{
    g_beforeMaking = nullptr;
    if (g_realCreateFile)
        RestoreImport((void *)WatchingCreateFile, g_realCreateFile);
    g_realCreateFile = NULL;
}
