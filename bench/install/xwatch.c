// Watches a private X display for the installer benchmark; polls every millisecond and prints
// the wall-clock time (microseconds since the epoch) at which the awaited state was first seen.
//   xwatch visible PID TIMEOUT_MS             a viewable top-level window of PID (_NET_WM_PID)
//                                             larger than 10x10: prints "TIME WINDOW_ID"
//   xwatch capture WINDOW X Y W H FILE        saves the pixels of a region of the window
//   xwatch match WINDOW X Y W H FILE TIMEOUT_MS
//                                             waits until the region shows what FILE holds
//   xwatch differs WINDOW X Y W H FILE        exit 0 when the region does not show FILE now
// Pixels coordinates are relative to the window's top-left corner. Exit 1 on timeout.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

static long long NowUs(void) {
    struct timeval tv;
    gettimeofday(&tv, NULL);
    return (long long)tv.tv_sec * 1000000 + tv.tv_usec;
}

static void SleepMs(int ms) {
    struct timespec ts = {0, ms * 1000000L};
    nanosleep(&ts, NULL);
}

static int XErrorIgnored(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;  // windows come and go while we walk the tree
}

static long WindowPid(Display* d, Window w, Atom pidAtom) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) == Success &&
        data) {
        if (items == 1 && format == 32) pid = (long)*(unsigned long*)data;
        XFree(data);
    }
    return pid;
}

// Depth-first over the tree: window managers put each client under a frame.
static Window FindVisible(Display* d, Window w, long pid, Atom pidAtom, int depth) {
    Window root, parent, *children = NULL, found = 0;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        if (a.width > 10 && a.height > 10 && WindowPid(d, children[i], pidAtom) == pid)
            found = children[i];
        else if (depth < 3)
            found = FindVisible(d, children[i], pid, pidAtom, depth + 1);
    }
    if (children) XFree(children);
    return found;
}

typedef struct {
    int w, h;
    uint32_t* px;
} Pixels;

static int Grab(Display* d, Window win, int x, int y, int w, int h, Pixels* out) {
    int rx, ry;
    Window child;
    if (!XTranslateCoordinates(d, win, DefaultRootWindow(d), x, y, &rx, &ry, &child)) return 0;
    XImage* img = XGetImage(d, DefaultRootWindow(d), rx, ry, w, h, AllPlanes, ZPixmap);
    if (!img) return 0;
    out->w = w;
    out->h = h;
    out->px = malloc(sizeof(uint32_t) * w * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out->px[j * w + i] = XGetPixel(img, i, j) & 0xFFFFFF;
    XDestroyImage(img);
    return 1;
}

// Equal when at most 1% of the pixels differ by more than 24 in a channel (font smoothing).
static int Same(const Pixels* a, const Pixels* b) {
    if (a->w != b->w || a->h != b->h) return 0;
    int bad = 0, n = a->w * a->h;
    for (int i = 0; i < n; ++i) {
        for (int s = 0; s < 24; s += 8) {
            int ca = (a->px[i] >> s) & 0xFF, cb = (b->px[i] >> s) & 0xFF;
            if (abs(ca - cb) > 24) {
                ++bad;
                break;
            }
        }
    }
    return bad * 100 <= n;
}

static int Load(const char* file, Pixels* out) {
    FILE* f = fopen(file, "rb");
    if (!f) return 0;
    int ok = fread(&out->w, sizeof(int), 1, f) == 1 && fread(&out->h, sizeof(int), 1, f) == 1 &&
             out->w > 0 && out->h > 0 && out->w * out->h <= 4096 * 4096;
    if (ok) {
        out->px = malloc(sizeof(uint32_t) * out->w * out->h);
        ok = fread(out->px, sizeof(uint32_t), out->w * out->h, f) == (size_t)(out->w * out->h);
    }
    fclose(f);
    return ok;
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xwatch: no display\n");
        return 2;
    }
    XSetErrorHandler(XErrorIgnored);
    const char* cmd = argv[1];
    if (!strcmp(cmd, "visible") && argc == 4) {
        const long pid = atol(argv[2]);
        const long long end = NowUs() + atoll(argv[3]) * 1000;
        const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
        while (NowUs() < end) {
            Window w = FindVisible(d, DefaultRootWindow(d), pid, pidAtom, 0);
            if (w) {
                printf("%lld %lu\n", NowUs(), (unsigned long)w);
                return 0;
            }
            SleepMs(1);
        }
        return 1;
    }
    if (argc < 8) return 2;
    const Window win = strtoul(argv[2], NULL, 0);
    const int x = atoi(argv[3]), y = atoi(argv[4]), w = atoi(argv[5]), h = atoi(argv[6]);
    Pixels now;
    if (!strcmp(cmd, "capture")) {
        if (!Grab(d, win, x, y, w, h, &now)) return 1;
        FILE* f = fopen(argv[7], "wb");
        if (!f) return 1;
        fwrite(&now.w, sizeof(int), 1, f);
        fwrite(&now.h, sizeof(int), 1, f);
        fwrite(now.px, sizeof(uint32_t), w * h, f);
        return fclose(f) == 0 ? 0 : 1;
    }
    Pixels ref;
    if (!Load(argv[7], &ref)) return 2;
    if (!strcmp(cmd, "differs")) return Grab(d, win, x, y, w, h, &now) && !Same(&now, &ref) ? 0 : 1;
    if (!strcmp(cmd, "match") && argc == 9) {
        const long long end = NowUs() + atoll(argv[8]) * 1000;
        while (NowUs() < end) {
            if (Grab(d, win, x, y, w, h, &now)) {
                const int same = Same(&now, &ref);
                free(now.px);
                if (same) {
                    printf("%lld\n", NowUs());
                    return 0;
                }
            }
            SleepMs(1);
        }
        return 1;
    }
    return 2;
}
