// A check that the Windows builds of the runtime's libraries link and work: each one is
// started as the runtime uses it, and one line per library says OK or FAIL with why.
// Built by scripts/windows-smoke with the mingw-w64 toolchain file and run under wine.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <lzo/lzo1x.h>
#include <png.h>
#include <sndfile.h>
#include <soxr.h>
#include <xmp.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lua.hpp"

// The socket cores' own header needs one that its package does not install.
extern "C" int luaopen_socket_core(lua_State* L);
// C linkage keeps the name unmangled so that it matches the symbol in the library. Like its
// neighbour it is a Lua C function, which checkLuaSocket calls to get the module table.
extern "C" int luaopen_mime_core(lua_State* L);

namespace {

// The result of one check. On success detail holds the text for the OK line, usually a version and
// what was done; on failure it holds the reason.
struct Outcome {
    bool ok;
    std::string detail;
};

// Opens a hidden window, fills its surface and presents it. Once SDL_Init has succeeded, all paths
// run through the same clean-up at the end.
Outcome checkSdl() {
    // The dummy driver needs no display. The hint must be set before SDL_Init, which picks the
    // driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return {false, SDL_GetError()};
    Outcome out{false, ""};
    SDL_Window* window = SDL_CreateWindow("smoke", 0, 0, 240, 320, SDL_WINDOW_HIDDEN);
    // With no window the surface stays null too, so one test below covers both failures.
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        // The message is copied into detail before the clean-up calls, which could change SDL's
        // error text.
        out.detail = SDL_GetError();
    } else if (SDL_FillRect(surface, nullptr, 0xF800) != 0 ||
               SDL_UpdateWindowSurface(window) != 0) {
        out.detail = SDL_GetError();
    } else {
        SDL_version v;
        SDL_GetVersion(&v);
        out = {true, std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                         std::to_string(v.patch) + ", video driver " + SDL_GetCurrentVideoDriver() +
                         ", timer at " + std::to_string(SDL_GetPerformanceFrequency()) + " Hz"};
    }
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return out;
}

// Renders one glyph from a font held in memory. The detail is set to the next step's failure
// before that step is tried, so whichever step stops the check leaves its own reason.
Outcome checkFreeType() {
    // The name is relative, so the program has to be run from the folder that holds the font.
    std::ifstream in("DejaVuSans.ttf", std::ios::binary);
    const std::vector<unsigned char> font{std::istreambuf_iterator<char>(in), {}};
    if (font.empty()) return {false, "cannot read DejaVuSans.ttf"};
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) return {false, "FT_Init_FreeType failed"};
    Outcome out{false, "cannot open the face from memory"};
    FT_Face face;
    // FreeType reads from this buffer without copying it, so font must outlive the face.
    if (FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face) ==
        0) {
        out.detail = "cannot render Z at 16 px";
        // A width of 0 means the same as the height, giving 16 by 16 pixels.
        if (FT_Set_Pixel_Sizes(face, 0, 16) == 0 && FT_Load_Char(face, 'Z', FT_LOAD_RENDER) == 0 &&
            face->glyph->bitmap.rows > 0) {
            out = {true, std::string(face->family_name) + " from memory, Z rendered " +
                             std::to_string(face->glyph->bitmap.width) + "x" +
                             std::to_string(face->glyph->bitmap.rows)};
        }
        // The face belongs to the library and is released before it.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return out;
}

// Runs CHUNK in L and gives its one result as text, or the error.
Outcome runChunk(lua_State* L, const char* chunk) {
    // Loading and running both leave an error message on top of the stack when they fail, so one
    // branch handles either. Each path pops one value and leaves the stack as it was.
    if (luaL_loadbuffer(L, chunk, std::strlen(chunk), "=smoke") != 0 ||
        lua_pcall(L, 0, 1, 0) != 0) {
        // lua_tostring gives null for a value that is neither string nor number, hence the
        // fallback. The text is copied before the pop, after which Lua may collect it.
        Outcome out{false, lua_tostring(L, -1) ? lua_tostring(L, -1) : "error"};
        lua_pop(L, 1);
        return out;
    }
    Outcome out{true, lua_tostring(L, -1) ? lua_tostring(L, -1) : "nil"};
    lua_pop(L, 1);
    return out;
}

Outcome checkLua() {
    lua_State* L = luaL_newstate();
    if (!L) return {false, "no state"};
    luaL_openlibs(L);
    Outcome out = runChunk(L, "return _VERSION .. ', 6 * 7 = ' .. 6 * 7");
    // Comparing the whole text pins the language version and how numbers are printed. The detail
    // is kept, so the FAIL line shows what came out instead.
    if (out.ok && out.detail != "Lua 5.1, 6 * 7 = 42") out.ok = false;
    lua_close(L);
    return out;
}

// A TCP connection over the loopback interface and a Base64 line, through Winsock.
Outcome checkLuaSocket() {
    lua_State* L = luaL_newstate();
    if (!L) return {false, "no state"};
    luaL_openlibs(L);
    // The opener is called as a Lua function and its one result becomes a global, since the chunk
    // below refers to the modules by name.
    lua_pushcfunction(L, luaopen_socket_core);
    lua_call(L, 0, 1);
    lua_setglobal(L, "socket");
    lua_pushcfunction(L, luaopen_mime_core);
    lua_call(L, 0, 1);
    lua_setglobal(L, "mime");
    // Port 0 lets the system choose a free port, which getsockname reports for the client. One
    // thread can connect before it accepts because the listening socket queues the connection. The
    // five-second timeouts turn a stalled exchange into an error instead of a hang.
    Outcome out = runChunk(L, R"(
        local server = assert(socket.tcp())
        assert(server:bind("127.0.0.1", 0))
        assert(server:listen(1))
        server:settimeout(5)
        local ip, port = server:getsockname()
        local client = assert(socket.tcp())
        client:settimeout(5)
        assert(client:connect(ip, port))
        local peer = assert(server:accept())
        peer:settimeout(5)
        assert(client:send("zem\n"))
        local line = assert(peer:receive("*l"))
        peer:close(); client:close(); server:close()
        return socket._VERSION .. ", TCP on loopback carried '" .. line ..
               "', mime.b64 gives " .. mime.b64(line))");
    // receive("*l") drops the newline, so the three bytes "zem" are encoded, and they give exactly
    // "emVt" with no padding.
    if (out.ok && out.detail.find("carried 'zem', mime.b64 gives emVt") == std::string::npos) {
        out.ok = false;
    }
    lua_close(L);
    return out;
}

// Compresses a buffer and expands it again, comparing every byte. lzo_init has to succeed before
// the other LZO calls.
Outcome checkLzo() {
    if (lzo_init() != LZO_E_OK) return {false, "lzo_init failed"};
    std::vector<unsigned char> data(4096);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i % 97);
    // Room for the worst case, since data that will not compress grows a little and the compressor
    // does not check the space: 4096 + 256 + 64 + 3 = 4419 bytes.
    std::vector<unsigned char> packed(data.size() + data.size() / 16 + 64 + 3);
    std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint packedSize = packed.size();
    if (lzo1x_1_compress(data.data(), data.size(), packed.data(), &packedSize, work.data()) !=
        LZO_E_OK) {
        return {false, "lzo1x_1_compress failed"};
    }
    std::vector<unsigned char> back(data.size());
    // Goes in as the room available and comes back as the number of bytes written.
    lzo_uint backSize = back.size();
    if (lzo1x_decompress_safe(packed.data(), packedSize, back.data(), &backSize, nullptr) !=
            LZO_E_OK ||
        back != data) {
        return {false, "the round trip differs"};
    }
    return {true, std::string(lzo_version_string()) + ", 4096 bytes to " +
                      std::to_string(packedSize) + " and back"};
}

// A one-pattern, one-sample four-channel module that plays a square wave.
std::vector<unsigned char> tinyModule() {
    // A 1084-byte header, one pattern of 64 rows * 4 channels * 4 bytes = 1024, and 32 bytes of
    // sample data. Starting from zeros leaves the other sample records, the order list and the
    // remaining cells empty.
    std::vector<unsigned char> mod(1084 + 1024 + 32, 0);
    std::memcpy(mod.data(), "smoke", 5);
    // The first sample record follows the 20-byte title. Its length is a big-endian count of
    // 16-bit words, so 0 and 16 mean 32 bytes.
    unsigned char* sample = mod.data() + 20;
    sample[22] = 0;
    sample[23] = 16;  // Length in words.
    sample[25] = 64;  // Volume.
    sample[29] = 1;   // Loop length in words.
    // One position is played, and its entry in the order list stays 0, the only pattern there is.
    mod[950] = 1;     // Song length.
    mod[951] = 127;
    std::memcpy(mod.data() + 1080, "M.K.", 4);
    unsigned char* cell = mod.data() + 1084;
    // The low four bits of the first byte and the whole second byte form the period, 0x1AC = 428.
    // The sample number is split over the high halves of bytes 0 and 2, here 0 and 1.
    cell[0] = 0x01;  // Period 428 (C-2), sample 1.
    cell[1] = 0xAC;
    cell[2] = 0x10;
    // Samples are signed bytes: 0x60 is 96 and 0xA0 is -96, sixteen of each.
    for (int i = 0; i < 32; ++i) mod[1084 + 1024 + i] = i < 16 ? 0x60 : 0xA0;
    return mod;
}

// Loads the built module, plays one buffer and counts the samples that are not zero. Each level
// undoes its own step, so the player ends before the module is released and the context is freed
// last.
Outcome checkXmp() {
    xmp_context context = xmp_create_context();
    const std::vector<unsigned char> mod = tinyModule();
    Outcome out{false, "cannot load the module from memory"};
    if (xmp_load_module_from_memory(context, mod.data(), static_cast<long>(mod.size())) == 0) {
        out.detail = "cannot start the player";
        if (xmp_start_player(context, 44100, 0) == 0) {
            std::vector<short> pcm(4096);
            int loud = 0;
            // The size is given in bytes, two for each of the 4096 samples. If the call fails,
            // loud stays 0 and the result is reported as silence.
            if (xmp_play_buffer(context, pcm.data(), static_cast<int>(pcm.size() * 2), 0) == 0) {
                for (short s : pcm) loud += s != 0;
            }
            out = loud > 0 ? Outcome{true, std::string(xmp_version) + ", a module played " +
                                               std::to_string(loud) + " non-silent samples"}
                           : Outcome{false, "the module played silence"};
            xmp_end_player(context);
        }
        xmp_release_module(context);
    }
    xmp_free_context(context);
    return out;
}

// Resamples a tenth of a second of a sine in one call. The null specifications select the
// defaults, under which the samples are floats.
Outcome checkSoxr() {
    std::vector<float> in(4410);
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(std::sin(i * 0.05));
    std::vector<float> out(4800);
    size_t done = 0;
    soxr_error_t error = soxr_oneshot(44100, 48000, 1, in.data(), in.size(), nullptr, out.data(),
                                      out.size(), &done, nullptr, nullptr, nullptr);
    if (error) return {false, error};
    // The exact ratio gives 4410 * 48000 / 44100 = 4800 frames, the size of the output buffer; up
    // to 100 missing frames are tolerated.
    if (done < 4700) return {false, "only " + std::to_string(done) + " frames came out"};
    return {true, std::string(soxr_version()) + ", 4410 frames at 44100 Hz to " +
                      std::to_string(done) + " at 48000 Hz"};
}

// Writes a small picture to memory with libpng's simplified interface, reads it back and compares
// the pixels.
Outcome checkPng() {
    // Only the first row is spelled out: red, green, blue and a dark colour. The other 24 of the
    // 36 bytes are zero, so two rows are black.
    const unsigned char pixels[4 * 3 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
    png_image image;
    // The simplified interface requires a cleared structure with the version filled in before its
    // first use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 3;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer given, the call only reports the size needed; the second call then writes
    // into a vector of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) {
        return {false, image.message};
    }
    std::vector<unsigned char> file(size);
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, pixels, 0, nullptr)) {
        return {false, image.message};
    }
    png_image back;
    std::memset(&back, 0, sizeof back);
    back.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&back, file.data(), size)) return {false, back.message};
    // Reading the header sets the format from the file, so the wanted one is chosen afterwards. It
    // makes the decoded rows match the layout of pixels.
    back.format = PNG_FORMAT_RGB;
    unsigned char read[sizeof pixels];
    if (!png_image_finish_read(&back, nullptr, read, 0, nullptr)) return {false, back.message};
    if (std::memcmp(read, pixels, sizeof pixels) != 0) return {false, "the pixels differ"};
    return {true, std::string(PNG_LIBPNG_VER_STRING) + ", a 4x3 picture written to " +
                      std::to_string(size) + " bytes and read back"};
}

// A file in memory for libsndfile's virtual I/O.
struct MemoryFile {
    std::vector<unsigned char> bytes;
    sf_count_t at = 0;
};

sf_count_t fileLength(void* user) {
    return static_cast<MemoryFile*>(user)->bytes.size();
}
// A position before the start is clamped to 0, while one past the end is kept: fileRead then gives
// nothing, and fileWrite grows the buffer to reach it.
sf_count_t fileSeek(sf_count_t offset, int whence, void* user) {
    MemoryFile& f = *static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f.at : f.bytes.size();
    f.at = base + offset < 0 ? 0 : base + offset;
    return f.at;
}
sf_count_t fileRead(void* to, sf_count_t count, void* user) {
    MemoryFile& f = *static_cast<MemoryFile*>(user);
    const sf_count_t left = static_cast<sf_count_t>(f.bytes.size()) - f.at;
    // Near the end only what is left is read: with 10 bytes and the position at 8, a request for 4
    // gives 2. Past the end left is negative and the result is 0.
    const sf_count_t n = count < left ? count : (left > 0 ? left : 0);
    if (n > 0) std::memcpy(to, f.bytes.data() + f.at, n);
    f.at += n;
    return n;
}
sf_count_t fileWrite(const void* from, sf_count_t count, void* user) {
    MemoryFile& f = *static_cast<MemoryFile*>(user);
    // Grows only when the write passes the end, so an encoder can seek back and rewrite its header
    // without losing what follows.
    if (f.at + count > static_cast<sf_count_t>(f.bytes.size())) f.bytes.resize(f.at + count);
    std::memcpy(f.bytes.data() + f.at, from, count);
    f.at += count;
    return count;
}
sf_count_t fileTell(void* user) {
    return static_cast<MemoryFile*>(user)->at;
}

// Encodes a tenth of a second of a tone in FORMAT and decodes it again.
std::string soundRoundTrip(int format) {
    // The callbacks must stand in the order of the structure's fields: length, seek, read, write,
    // tell. They all receive the MemoryFile passed as user data.
    SF_VIRTUAL_IO io{fileLength, fileSeek, fileRead, fileWrite, fileTell};
    MemoryFile file;
    SF_INFO info{};
    // Opus accepts only a few sample rates, 48000 among them, so this one rate serves all the
    // codecs.
    info.samplerate = 48000;
    info.channels = 1;
    info.format = format;
    SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    // With no handle to ask, sf_strerror(nullptr) gives the reason the open failed.
    if (!out) return sf_strerror(nullptr);
    std::vector<float> tone(4800);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(i * 0.06f);
    const sf_count_t written = sf_writef_float(out, tone.data(), tone.size());
    // Closing flushes the encoder and completes the file, so it has to come before the bytes are
    // read back.
    sf_close(out);
    if (written != static_cast<sf_count_t>(tone.size())) return "short write";
    // Writing left the position elsewhere, and the reader has to begin at the start of the file.
    file.at = 0;
    // Left zeroed so that libsndfile works out the format from the bytes themselves.
    SF_INFO readInfo{};
    SNDFILE* in = sf_open_virtual(&io, SFM_READ, &readInfo, &file);
    if (!in) return std::string("cannot read back: ") + sf_strerror(nullptr);
    // Larger than the 4800 frames written, since a lossy codec may give back some extra.
    std::vector<float> back(8192);
    const sf_count_t got = sf_readf_float(in, back.data(), back.size());
    sf_close(in);
    double energy = 0;
    for (sf_count_t i = 0; i < got; ++i) energy += back[i] * back[i];
    // Lossy codecs change length and values, so the limits are loose. A sine of amplitude 0.5 has
    // a mean square of 0.125, about 600 over 4800 frames, well above 100.
    if (got < 4000 || energy < 100) return "read back " + std::to_string(got) + " frames, silent";
    // An empty string means success; any other text is the reason for the failure.
    return "";
}

Outcome checkSndfile() {
    struct Codec {
        const char* name;
        int format;
    };
    const Codec codecs[] = {
        {"WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"Ogg Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
        {"MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
    };
    std::string names;
    for (const Codec& codec : codecs) {
        const std::string problem = soundRoundTrip(codec.format);
        // The first codec that fails ends the check and is named in the detail.
        if (!problem.empty()) return {false, std::string(codec.name) + ": " + problem};
        names += names.empty() ? "" : ", ";
        names += codec.name;
    }
    return {true, std::string(sf_version_string()) + ", encoded and decoded " + names};
}

}  // namespace

int main() {
    // SDL_MAIN_HANDLED keeps SDL from supplying its own main, so SDL has to be told that set-up is
    // done before SDL_Init runs.
    SDL_SetMainReady();
    struct Check {
        const char* library;
        Outcome (*run)();
    };
    // Each check sets up and tears down its own library, so a failure in one is counted and the
    // rest still run.
    const Check checks[] = {
        {"SDL2", checkSdl},   {"FreeType", checkFreeType},  {"Lua 5.1", checkLua},
        {"LZO", checkLzo},    {"libxmp", checkXmp},         {"libsoxr", checkSoxr},
        {"libpng", checkPng}, {"libsndfile", checkSndfile}, {"LuaSocket", checkLuaSocket},
    };
    int failures = 0;
    for (const Check& check : checks) {
        const Outcome outcome = check.run();
        std::printf("%s %s: %s\n", outcome.ok ? "OK" : "FAIL", check.library,
                    outcome.detail.c_str());
        failures += !outcome.ok;
    }
    std::fflush(stdout);
    // The exit status says only whether anything failed; the number of failures is not passed on.
    return failures == 0 ? 0 : 1;
}
