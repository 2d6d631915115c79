/*
 * Turns shader assembly into Direct3D tokens and those tokens into ARB program text, with
 * MojoShader doing the parsing both times. Assemble first passes the source through
 * widen_relative, so some vertex programs reach the assembler in a changed form. Translate patches
 * MojoShader's output with regular expressions that match its exact wording and spacing, so the
 * patterns must follow the generated text. Both functions copy what they need out of the parse
 * data before freeing it.
 */
#include "platform/d3dx_shader.h"

#include <mojoshader.h>

#include <cctype>
#include <cstring>
#include <regex>
#include <set>

namespace dxshader {

namespace {

// Joins the errors one per line. The strings belong to the parse data, so this must run before
// MOJOSHADER_freeParseData.
std::string messages(const MOJOSHADER_parseData* d)
{
    std::string s;
    for (int i = 0; i < d->error_count; ++i) {
        if (!s.empty()) s += '\n';
        s += "line " + std::to_string(d->errors[i].error_position) + ": " + (d->errors[i].error ? d->errors[i].error : "?");
    }
    return s;
}

// First non-blank, non-comment token of the text: the version line.
std::string version_token(const std::string& src, size_t* at, size_t* end)
{
    size_t i = 0;
    while (i < src.size()) {
        while (i < src.size() && isspace(uint8_t(src[i]))) ++i;
        if (i < src.size() && (src[i] == ';' || (src[i] == '/' && i + 1 < src.size() && src[i + 1] == '/'))) {
            while (i < src.size() && src[i] != '\n') ++i;
            continue;
        }
        break;
    }
    size_t j = i;
    while (j < src.size() && !isspace(uint8_t(src[j]))) ++j;
    *at = i;
    *end = j;
    return src.substr(i, j - i);
}

// Drops ';' and '//' comments but keeps the newline that ends each, so neighbouring instructions
// stay on separate lines. Without this, a v5 or a0 mentioned in a comment would count as used in
// widen_relative.
std::string strip_comments(const std::string& src)
{
    std::string out;
    bool comment = false;
    for (size_t i = 0; i < src.size(); ++i) {
        if (src[i] == '\n') comment = false;
        if (!comment && (src[i] == ';' || (src[i] == '/' && i + 1 < src.size() && src[i + 1] == '/'))) comment = true;
        if (!comment) out += src[i];
    }
    return out;
}

// The assembler handles relative constant addressing only in the 2.0 form: rewrite such a
// vs.1.1 program with declarations for its inputs and "mova" for its address loads.
std::string widen_relative(const std::string& src)
{
    std::string code = strip_comments(src);
    static const std::regex addr(R"(\ba0\b)", std::regex::icase);
    size_t at, end;
    std::string ver = version_token(src, &at, &end);
    std::string lv = ver;
    for (auto& c : lv) c = char(tolower(uint8_t(c)));
    // Only 1.0 and 1.1 vertex programs that name a0 are rewritten; anything else goes back
    // untouched, comments included.
    if (!(lv == "vs.1.1" || lv == "vs_1_1" || lv == "vs.1.0" || lv == "vs_1_0") || !std::regex_search(code, addr))
        return src;
    std::set<int> inputs;
    static const std::regex vreg(R"(\bv([0-9]+)\b)", std::regex::icase);
    for (std::sregex_iterator it(code.begin(), code.end(), vreg), e; it != e; ++it) inputs.insert(std::stoi((*it)[1]));
    std::string body = code.substr(code.find(ver) + ver.size());
    static const std::regex mov_a0(R"(\bmov(\s+a0))", std::regex::icase);
    // "mov a0.x, c1.x" becomes "mova a0.x, c1.x", as vs_2_0 needs mova to load the address
    // register.
    body = std::regex_replace(body, mov_a0, "mova$1");
    std::string out = "vs_2_0\n";
    // The register number doubles as the usage index: v0 and v3 give "dcl_texcoord0 v0" and
    // "dcl_texcoord3 v3".
    for (int v : inputs) out += "dcl_texcoord" + std::to_string(v) + " v" + std::to_string(v) + "\n";
    return out + body;
}

}  // namespace

bool Assemble(const char* text, size_t len, std::vector<uint32_t>* tokens, std::string* errors)
{
    std::string src = widen_relative(std::string(text, len));
    // Describes c0 to c95 as one float4 array named c, which gives relative constant reads a known
    // range. It is passed for vertex programs only.
    MOJOSHADER_symbol sym;
    memset(&sym, 0, sizeof sym);
    sym.name = "c";
    sym.register_set = MOJOSHADER_SYMREGSET_FLOAT4;
    sym.register_index = 0;
    sym.register_count = kVsConstants;
    sym.info.parameter_class = MOJOSHADER_SYMCLASS_VECTOR;
    sym.info.parameter_type = MOJOSHADER_SYMTYPE_FLOAT;
    sym.info.rows = 1;
    sym.info.columns = 4;
    sym.info.elements = kVsConstants;
    size_t at, end;
    std::string ver = version_token(src, &at, &end);
    bool vertex = ver.size() >= 2 && tolower(uint8_t(ver[0])) == 'v' && tolower(uint8_t(ver[1])) == 's';
    const MOJOSHADER_parseData* d = MOJOSHADER_assemble(nullptr, src.data(), unsigned(src.size()), nullptr, 0,
                                                        vertex ? &sym : nullptr, vertex ? 1 : 0, nullptr, 0, nullptr,
                                                        nullptr, nullptr, nullptr, nullptr);
    bool ok = d->error_count == 0 && d->output_len > 0;
    if (ok) {
        tokens->assign(size_t(d->output_len + 3) / 4, 0);
        memcpy(tokens->data(), d->output, size_t(d->output_len));
    } else if (errors) {
        *errors = messages(d);
        if (errors->empty()) *errors = "no output";
    }
    MOJOSHADER_freeParseData(d);
    return ok;
}

bool Translate(const uint32_t* tokens, size_t count, ArbProgram* out, std::string* errors)
{
    const MOJOSHADER_parseData* d = MOJOSHADER_parse(MOJOSHADER_PROFILE_ARB1, "main", reinterpret_cast<const unsigned char*>(tokens),
                                                     unsigned(count * 4), nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr);
    bool ok = d->error_count == 0 && d->output;
    if (!ok) {
        if (errors) *errors = messages(d);
        MOJOSHADER_freeParseData(d);
        return false;
    }
    out->vertex = d->shader_type == MOJOSHADER_TYPE_VERTEX;
    out->major = d->major_ver;
    out->minor = d->minor_ver;
    std::string text(d->output, size_t(d->output_len));
    MOJOSHADER_freeParseData(d);

    // Constants are device-wide, as in Direct3D: register cN is environment parameter N.
    static const std::regex single(R"(PARAM c([0-9]+) = program\.local\[[0-9]+\];)");
    // The captured register number replaces the index MojoShader chose: "PARAM c5 =
    // program.local[2];" becomes "PARAM c5 = program.env[5];".
    text = std::regex_replace(text, single, "PARAM c$1 = program.env[$1];");
    static const std::regex array(R"(PARAM c_array_([0-9]+)_([0-9]+)\[([0-9]+)\] = \{ program\.local\[[0-9]+\.\.[0-9]+\] \};)");
    std::smatch m;
    std::string rest = text, done;
    // A replacement pattern cannot compute the end of the range, hence the loop. c_array_0_96 has
    // base 0 and count 96, so its range becomes program.env[0..95].
    while (std::regex_search(rest, m, array)) {
        int base = std::stoi(m[1]), n = std::stoi(m[2]);
        done += m.prefix().str() + "PARAM c_array_" + m[1].str() + "_" + m[2].str() + "[" + m[3].str() +
                "] = { program.env[" + std::to_string(base) + ".." + std::to_string(base + n - 1) + "] };";
        rest = m.suffix().str();
    }
    text = done + rest;
    // A local parameter still present matched neither rule, so the call fails. By now the type and
    // version in out are already set, but its text is not.
    if (text.find("program.local[") != std::string::npos) {
        if (errors) *errors = "unsupported constant layout";
        return false;
    }
    if (out->vertex) {
        // Input register n is generic attribute n.
        static const std::regex attrib(R"(ATTRIB v([0-9]+) = vertex\.attrib\[[0-9]+\];)");
        text = std::regex_replace(text, attrib, "ATTRIB v$1 = vertex.attrib[$1];");
        // The fog output has no index in ARB programs.
        static const std::regex fog(R"(result\.fogcoord[0-9]+)");
        text = std::regex_replace(text, fog, "result.fogcoord");
        // Texture coordinates a program leaves unwritten are (0, 0, 0, 1), as in Direct3D; GL
        // leaves them undefined and divides by the fourth.
        static const std::regex texout(R"((OUTPUT oT[0-9]+ = (result\.texcoord\[[0-9]+\]);))");
        text = std::regex_replace(text, texout, "$1\nMOV $2, {0.0, 0.0, 0.0, 1.0};");
        // Address loads floor, as ARL does.
        static const std::regex rounding(
            R"(SLT (\w+), ([^,;]+), 0\.0;\s*MAD \1, \1, -2\.0, 1\.0;\s*ABS (\w+), \2;\s*ADD \3, \3, 0\.5;\s*FLR \3, \3;\s*MUL \3, \3, \1;\s*ARL (\w+\.\w), \3\.\w;)");
        // The matched sequence rounds to nearest; one ARL on the original source replaces it. For
        // 2.7 the sequence gives 3 and ARL gives 2.
        text = std::regex_replace(text, rounding, "ARL $4, $2;");
        const std::string decl = "OUTPUT oPos = result.position;";
        size_t p = text.find(decl);
        size_t e = text.rfind("END");
        if (p != std::string::npos && e != std::string::npos && e > p) {
            // The tail goes in before the declaration is replaced: e lies after p, so p stays
            // valid. The tail scales x and y and shifts them by w times kvofs, and z becomes z *
            // kvfix.z - w * kvfix.w. With a scale of 2 and an offset of 1, z = 0 gives -w and z =
            // w gives w.
            text.insert(e,
                        "MUL kvp.xyz, oPos, kvfix;\n"
                        "MAD kvp.xy, oPos.w, kvofs, kvp;\n"
                        "MAD kvp.z, oPos.w, -kvfix.w, kvp.z;\n"
                        "MOV kvp.w, oPos.w;\n"
                        "MOV result.position, kvp;\n");
            // oPos becomes a temporary because the added tail has to read it, and ARB vertex
            // results can only be written.
            text.replace(p, decl.size(),
                         "TEMP oPos;\nTEMP kvp;\nPARAM kvfix = program.env[" + std::to_string(kEnvPosScale) +
                             "];\nPARAM kvofs = program.env[" + std::to_string(kEnvPosOffset) + "];");
        }
    }
    out->text = std::move(text);
    return true;
}

}  // namespace dxshader
