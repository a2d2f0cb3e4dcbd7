/* A Wayland seat's keyboard and pointer for the Wayland end-to-end test: a client of the
 * virtual-keyboard and the wlr virtual-pointer protocols.
 *
 * Usage: tovrask-wl-input keys LAYOUT KEY...
 *   Presses keys by their place on the keyboard, with a real xkb layout. Each KEY is an xkb key
 *   name (AE01 is the top row's key 1, FK02 is F2); "+AE08" holds Shift while the key is
 *   pressed. For each key it prints the key's name and the text it typed.
 * Usage: tovrask-wl-input drag WIDTH HEIGHT X0 Y0 X1 Y1
 *   Presses the left button at (X0, Y0) of a WIDTH x HEIGHT desktop, moves in small steps to
 *   (X1, Y1) and lets go there. */
#define _GNU_SOURCE
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

static struct wl_seat *seat;
static struct zwp_virtual_keyboard_manager_v1 *keyboards;
static struct zwlr_virtual_pointer_manager_v1 *pointers;

static void global(void *data, struct wl_registry *registry, uint32_t name,
                   const char *interface, uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        keyboards = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        pointers = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void pause_ms(int ms)
{
    usleep((useconds_t)ms * 1000);
}

struct keyboard {
    struct wl_display *display;
    struct zwp_virtual_keyboard_v1 *keyboard;
    struct xkb_state *state;
};

/* One change of a key, with the modifiers it leaves, as a physical keyboard reports it. */
static void send_key(struct keyboard *k, xkb_keycode_t code, int down)
{
    xkb_state_update_key(k->state, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    /* The protocol counts keys as the kernel does: the xkb key code less 8. */
    zwp_virtual_keyboard_v1_key(k->keyboard, now_ms(), code - 8,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                     : WL_KEYBOARD_KEY_STATE_RELEASED);
    zwp_virtual_keyboard_v1_modifiers(
        k->keyboard, xkb_state_serialize_mods(k->state, XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(k->state, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(k->state, XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(k->state, XKB_STATE_LAYOUT_EFFECTIVE));
    wl_display_flush(k->display);
    pause_ms(40);
}

/* Loads the layout's keymap into a new keyboard of the seat and presses the keys. */
static int press_keys(struct wl_display *display, const char *layout, char **keys, int count)
{
    struct xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const struct xkb_rule_names names = {NULL, "pc105", layout, NULL, NULL};
    struct xkb_keymap *keymap =
        context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
    if (!keymap) {
        fprintf(stderr, "no xkb keymap for the layout %s\n", layout);
        return 1;
    }
    char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    const int written = fd >= 0 && write(fd, text, size) == (ssize_t)size;
    free(text);
    if (!written) {
        fprintf(stderr, "the keymap could not be written\n");
        return 1;
    }

    struct keyboard k = {display,
                         zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboards, seat),
                         xkb_state_new(keymap)};
    zwp_virtual_keyboard_v1_keymap(k.keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   (uint32_t)size);
    wl_display_roundtrip(display);
    /* The seat has had no keyboard so far: give the focused window time to take the new one. */
    pause_ms(300);

    const xkb_keycode_t shift = xkb_keymap_key_by_name(keymap, "LFSH");
    int status = 0;
    for (int i = 0; i < count; ++i) {
        const int shifted = keys[i][0] == '+';
        const xkb_keycode_t code = xkb_keymap_key_by_name(keymap, keys[i] + (shifted ? 1 : 0));
        if (code == XKB_KEYCODE_INVALID || (shifted && shift == XKB_KEYCODE_INVALID)) {
            fprintf(stderr, "the layout has no key %s\n", keys[i]);
            status = 1;
            break;
        }
        if (shifted)
            send_key(&k, shift, 1);
        char typed[64] = "";
        xkb_state_key_get_utf8(k.state, code, typed, sizeof typed);
        send_key(&k, code, 1);
        send_key(&k, code, 0);
        if (shifted)
            send_key(&k, shift, 0);
        printf("%s %s\n", keys[i], typed);
        pause_ms(60);
    }
    wl_display_roundtrip(display);
    pause_ms(100);
    zwp_virtual_keyboard_v1_destroy(k.keyboard);
    wl_display_roundtrip(display);
    xkb_state_unref(k.state);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    close(fd);
    return status;
}

static void move_to(struct zwlr_virtual_pointer_v1 *pointer, const int *desktop, int x, int y)
{
    zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)x, (uint32_t)y,
                                            (uint32_t)desktop[0], (uint32_t)desktop[1]);
    zwlr_virtual_pointer_v1_frame(pointer);
}

static void button(struct zwlr_virtual_pointer_v1 *pointer, uint32_t state)
{
    zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, state);
    zwlr_virtual_pointer_v1_frame(pointer);
}

/* v: the desktop's width and height, then the start and the end of the drag. */
static int drag(struct wl_display *display, const int *v)
{
    struct zwlr_virtual_pointer_v1 *pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, seat);
    wl_display_roundtrip(display);
    /* The seat has had no pointer so far: give the window time to take the new one. */
    pause_ms(200);
    move_to(pointer, v, v[2], v[3]);
    wl_display_roundtrip(display);
    pause_ms(100);
    button(pointer, WL_POINTER_BUTTON_STATE_PRESSED);
    wl_display_roundtrip(display);
    /* The press starts the drag in the window; the moves go to it once it has begun. */
    pause_ms(200);
    const int steps = 12;
    for (int s = 1; s <= steps; ++s) {
        move_to(pointer, v, v[2] + (v[4] - v[2]) * s / steps, v[3] + (v[5] - v[3]) * s / steps);
        wl_display_flush(display);
        pause_ms(20);
    }
    wl_display_roundtrip(display);
    pause_ms(150);
    button(pointer, WL_POINTER_BUTTON_STATE_RELEASED);
    wl_display_roundtrip(display);
    pause_ms(100);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    return 0;
}

int main(int argc, char **argv)
{
    const int keys = argc >= 4 && strcmp(argv[1], "keys") == 0;
    const int drags = argc == 8 && strcmp(argv[1], "drag") == 0;
    if (!keys && !drags) {
        fprintf(stderr, "usage: %s keys LAYOUT KEY...\n       %s drag WIDTH HEIGHT X0 Y0 X1 Y1\n",
                argv[0], argv[0]);
        return 2;
    }
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!seat || (keys ? !keyboards : !pointers)) {
        fprintf(stderr, "the compositor offers no seat or no virtual %s\n",
                keys ? "keyboards" : "pointers");
        return 1;
    }
    int status;
    if (keys) {
        status = press_keys(display, argv[2], argv + 3, argc - 3);
    } else {
        int v[6];
        for (int i = 0; i < 6; ++i)
            v[i] = atoi(argv[i + 2]);
        status = drag(display, v);
    }
    if (keyboards)
        zwp_virtual_keyboard_manager_v1_destroy(keyboards);
    if (pointers)
        zwlr_virtual_pointer_manager_v1_destroy(pointers);
    wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
