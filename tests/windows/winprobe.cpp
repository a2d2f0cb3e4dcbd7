// A console program that runs under Wine beside the game and says what Windows itself knows:
// the system's ANSI code page, a top-level window's style and client size, a shortcut's target.
//   winprobe acp                 prints the ANSI code page, e.g. "1252"
//   winprobe window TITLE        prints "style=HEX exstyle=HEX client=WxH" of the visible window
//   winprobe shortcut FILE.lnk   prints the target, the arguments and the working folder, a line each
//   winprobe face NAME           prints the face of the system's family NAME, as a program that
//                                lists the families (Qt) finds it
#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

void printUtf8(const wchar_t* text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    std::printf("%s\n", out.c_str());
}

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK visit(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (IsWindowVisible(window) && search->title == title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

int window(const wchar_t* title)
{
    Search search{title};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::fprintf(stderr, "no visible window of that title\n");
        return 1;
    }
    RECT client{};
    GetClientRect(search.found, &client);
    std::printf("style=%08lx exstyle=%08lx client=%ldx%ld\n",
                static_cast<unsigned long>(GetWindowLongPtrW(search.found, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongPtrW(search.found, GWL_EXSTYLE)),
                client.right - client.left, client.bottom - client.top);
    return 0;
}

int shortcut(const wchar_t* file)
{
    if (FAILED(CoInitialize(nullptr)))
        return 1;
    IShellLinkW* link = nullptr;
    IPersistFile* persist = nullptr;
    int status = 1;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellLinkW, reinterpret_cast<void**>(&link)))
        && SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))
        && SUCCEEDED(persist->Load(file, STGM_READ))) {
        wchar_t target[MAX_PATH] = {}, args[1024] = {}, folder[MAX_PATH] = {};
        if (SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH))
            && SUCCEEDED(link->GetArguments(args, 1024))
            && SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH))) {
            printUtf8(target);
            printUtf8(args);
            printUtf8(folder);
            status = 0;
        }
    }
    if (persist)
        persist->Release();
    if (link)
        link->Release();
    CoUninitialize();
    return status;
}

int CALLBACK familyFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

int face(const wchar_t* name)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // A program that lists the system's families (as Qt does) finds only the families there are;
    // a name that is none of them gets the program's own stand-in, whatever a bare request for
    // it would have drawn.
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, name, LF_FACESIZE - 1);
    bool listed = false;
    EnumFontFamiliesExW(dc, &wanted, familyFound, reinterpret_cast<LPARAM>(&listed), 0);
    if (!listed) {
        std::printf("(no such family)\n");
        DeleteDC(dc);
        return 0;
    }
    HFONT font = CreateFontW(-19, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, name);
    HGDIOBJ old = SelectObject(dc, font);
    // The face's own full name, from the font file: a family put in another's place answers to
    // the name asked for, but its file still says what it is.
    int status = 1;
    const UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
    if (size > 0) {
        std::string buffer(size, '\0');
        auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        if (GetOutlineTextMetricsW(dc, size, metrics) == size) {
            printUtf8(reinterpret_cast<const wchar_t*>(buffer.data()
                                                       + reinterpret_cast<uintptr_t>(metrics->otmpFaceName)));
            status = 0;
        }
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return status;
}

} // namespace

int main()
{
    // The arguments in UTF-16: the ANSI ones would lose a Thai title on a system not set to Thai.
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc == 2 && std::wcscmp(argv[1], L"acp") == 0) {
        std::printf("%u\n", GetACP());
        return 0;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"window") == 0)
        return window(argv[2]);
    if (argc == 3 && std::wcscmp(argv[1], L"shortcut") == 0)
        return shortcut(argv[2]);
    if (argc == 3 && std::wcscmp(argv[1], L"face") == 0)
        return face(argv[2]);
    std::fprintf(stderr, "usage: winprobe acp | window TITLE | shortcut FILE.lnk | face NAME\n");
    return 2;
}
