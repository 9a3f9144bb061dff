// HLSL lexer and preprocessor. Tokens keep their file, line and column; macro expansions take
// the position of the macro's use. Includes are refused for source from memory and must stay
// below the main file's folder for source from a file.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "platform/d3dx9/HlslAst.h"
#include "platform/os/FileSystem.h"

namespace hlsl
{

std::string Files::Where(const Pos& p) const
{
    static const std::string kNone = "memory";
    const std::string& n = p.file >= 0 && p.file < static_cast<int>(names.size()) ? names[p.file]
                           : names.empty()                                        ? kNone
                                                                                  : names[0];
    return n + "(" + std::to_string(p.line) + "," + std::to_string(p.column) + ")";
}

// The code is picked by how the message begins, so the wording passed to Fail decides it: "cannot
// open #include ..." gets X1507. Rewording the start of a message can silently turn its code into
// the default X3000.
const char* ErrorCode(const std::string& text)
{
    static const std::pair<const char*, const char*> kCodes[] = {
        {"syntax error", "X3000"},        {"unexpected", "X3000"},
        {"redefinition", "X3003"},        {"undeclared identifier", "X3004"},
        {"undeclared function", "X3004"}, {"wrong number of values", "X3014"},
        {"cannot convert", "X3017"},      {"invalid swizzle", "X3018"},
        {"cannot assign to", "X3025"},    {"array dimensions must be literal", "X3058"},
        {"entry point", "X3501"},         {"cannot open", "X1507"},
    };
    // rfind with position 0 can match only at the very start, which makes this a prefix test. The
    // first match in table order wins.
    for (const auto& [start, code] : kCodes)
        if (text.rfind(start, 0) == 0)
            return code;
    return "X3000";
}

// With where "a.hlsl(3,7)" and a text starting "cannot convert", the result is "a.hlsl(3,7): error
// X3017: cannot convert...".
std::string ErrorLine(const std::string& where, const std::string& text)
{
    return where + ": error " + ErrorCode(text) + ": " + text;
}

// Always throws, and callers count on that: EvalUnary ends in a call to it without returning a
// value, and the bounds checks before indexing rely on it too.
void Files::Fail(const Pos& p, const std::string& text) const
{
    throw Error(Where(p), text);
}

namespace
{

// Splits one file's text into tokens; comments and line continuations are dropped.
class PpLexer
{
public:
    // The text and the Files object are held by reference and must live until Run returns. A
    // temporary string is fine when Run is called in the same expression, as Paste does.
    PpLexer(const std::string& text, int file, const Files& files) : m_s(text), m_file(file), m_files(files)
    {
        // A UTF-8 byte-order mark at the start of a file is not part of the source; columns
        // count from after it.
        if (m_s.compare(0, 3, "\xEF\xBB\xBF") == 0)
            m_i = m_lineBegin = 3;
    }

    // Each round skips blanks, then reads one token whose first character picks the reader. A
    // token is marked lineStart when a real line end, or the start of the text, came before it;
    // the preprocessor finds directives by that mark.
    std::vector<Token> Run()
    {
        std::vector<Token> out;
        bool lineStart = true;
        while (true)
        {
            SkipSpace(lineStart);
            if (m_i >= m_s.size())
                break;
            Token t;
            // The position is taken after the blanks are skipped and before the token is read, so
            // it points at the token's first character.
            t.pos = {m_file, m_line, Column()};
            t.lineStart = lineStart;
            lineStart = false;
            char c = m_s[m_i];
            // The cast matters: the ctype functions are undefined for negative values, which plain
            // char can give for bytes above 127.
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
            {
                size_t b = m_i;
                while (m_i < m_s.size() && (std::isalnum(static_cast<unsigned char>(m_s[m_i])) || m_s[m_i] == '_'))
                    ++m_i;
                t.kind = Tok::Ident;
                t.text = m_s.substr(b, m_i - b);
            }
            else if (std::isdigit(static_cast<unsigned char>(c)) ||
                     (c == '.' && m_i + 1 < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_i + 1]))))
                LexNumber(t);
            else if (c == '"')
                LexString(t);
            else
                LexPunct(t);
            out.push_back(std::move(t));
            if (out.size() > kMaxTokens)
                m_files.Fail(out.back().pos, "source too long");
        }
        return out;
    }

private:
    // Columns are one-based byte counts, so a tab counts as one. With the line beginning at offset
    // 10 and m_i at 12, the column is 3.
    int Column() const { return static_cast<int>(m_i - m_lineBegin) + 1; }
    // Call this only after m_i has moved past the line end, because the new line is taken to begin
    // at m_i.
    void NewLine()
    {
        ++m_line;
        m_lineBegin = m_i;
    }
    // lineStart is only ever set here, never cleared. It is set by a plain line end, but not by a
    // continuation or by a line end inside a block comment, so a directive can run on across both.
    void SkipSpace(bool& lineStart)
    {
        while (m_i < m_s.size())
        {
            char c = m_s[m_i];
            if (c == '\n')
            {
                ++m_i;
                NewLine();
                lineStart = true;
            }
            else if (c == '\\' && m_i + 1 < m_s.size() && (m_s[m_i + 1] == '\n' || m_s[m_i + 1] == '\r'))
            {
                // A backslash before CR LF takes three characters, before a lone CR or LF two.
                // Only the line count moves on; the next token still belongs to the same logical
                // line.
                m_i += m_s[m_i + 1] == '\r' && m_i + 2 < m_s.size() && m_s[m_i + 2] == '\n' ? 3 : 2;
                NewLine();
            }
            else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v')
                ++m_i;
            else if (c == '/' && m_i + 1 < m_s.size() && m_s[m_i + 1] == '/')
            {
                // Stops in front of the line end, so that the branch above counts it and sets
                // lineStart.
                while (m_i < m_s.size() && m_s[m_i] != '\n')
                    ++m_i;
            }
            else if (c == '/' && m_i + 1 < m_s.size() && m_s[m_i + 1] == '*')
            {
                // Kept so that an unclosed comment is reported where it opens and not at the end
                // of the text.
                Pos start{m_file, m_line, Column()};
                m_i += 2;
                while (m_i + 1 < m_s.size() && !(m_s[m_i] == '*' && m_s[m_i + 1] == '/'))
                {
                    if (m_s[m_i] == '\n')
                    {
                        ++m_i;
                        NewLine();
                    }
                    else
                        ++m_i;
                }
                if (m_i + 1 >= m_s.size())
                    m_files.Fail(start, "comment not closed");
                m_i += 2;
            }
            else
                break;
        }
    }
    // The text keeps the digits without their suffix, and isFloat records what the suffix or form
    // said. "1.5f" gives "1.5" with isFloat set, "0x1Fu" gives "0x1F" without it: in hex the F is
    // a digit. A leading dot reaches here only when a digit follows, so ".5" is a number and ".x"
    // is not.
    void LexNumber(Token& t)
    {
        size_t b = m_i;
        t.kind = Tok::Number;
        if (m_s[m_i] == '0' && m_i + 1 < m_s.size() && (m_s[m_i + 1] == 'x' || m_s[m_i + 1] == 'X'))
        {
            m_i += 2;
            while (m_i < m_s.size() && std::isxdigit(static_cast<unsigned char>(m_s[m_i])))
                ++m_i;
        }
        else
        {
            while (m_i < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_i])))
                ++m_i;
            if (m_i < m_s.size() && m_s[m_i] == '.')
            {
                t.isFloat = true;
                ++m_i;
                while (m_i < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_i])))
                    ++m_i;
            }
            if (m_i < m_s.size() && (m_s[m_i] == 'e' || m_s[m_i] == 'E'))
            {
                // Looks ahead before taking the exponent, since "e" counts only with a digit after
                // it or after its sign. "2e+3" is one number, while "2e+x" gives "2" and leaves
                // "e" to start a name.
                size_t e = m_i + 1;
                if (e < m_s.size() && (m_s[e] == '+' || m_s[e] == '-'))
                    ++e;
                if (e < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[e])))
                {
                    t.isFloat = true;
                    m_i = e;
                    while (m_i < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_i])))
                        ++m_i;
                }
            }
        }
        t.text = m_s.substr(b, m_i - b);
        // strchr also finds the terminating zero of its list, so a zero byte in the source has to
        // be ruled out separately.
        while (m_i < m_s.size() && std::strchr("fFhHlLuU", m_s[m_i]) && m_s[m_i] != '\0')
        {
            if (m_s[m_i] == 'f' || m_s[m_i] == 'F' || m_s[m_i] == 'h' || m_s[m_i] == 'H')
                t.isFloat = true;
            ++m_i;
        }
    }
    // No escapes are read: a backslash stays in the text as it is, which lets Include accept names
    // written with backslashes. The text is stored without its quotes, and Spelling puts them
    // back.
    void LexString(Token& t)
    {
        size_t b = ++m_i;
        while (m_i < m_s.size() && m_s[m_i] != '"' && m_s[m_i] != '\n')
            ++m_i;
        if (m_i >= m_s.size() || m_s[m_i] != '"')
            m_files.Fail(t.pos, "string not closed");
        t.kind = Tok::String;
        t.text = m_s.substr(b, m_i - b);
        ++m_i;
    }
    // Longer operators are tried first, or "<<=" would come out as "<<" and "=". Near the end of
    // the text compare sees fewer characters and simply does not match.
    void LexPunct(Token& t)
    {
        static const char* const kThree[] = {"<<=", ">>="};
        static const char* const kTwo[] = {"==", "!=", "<=", ">=", "&&", "||", "++", "--", "+=", "-=",
                                           "*=", "/=", "%=", "&=", "|=", "^=", "<<", ">>", "::", "##"};
        t.kind = Tok::Punct;
        for (const char* p : kThree)
            if (m_s.compare(m_i, 3, p) == 0)
            {
                t.text = p;
                m_i += 3;
                return;
            }
        for (const char* p : kTwo)
            if (m_s.compare(m_i, 2, p) == 0)
            {
                t.text = p;
                m_i += 2;
                return;
            }
        char c = m_s[m_i];
        // A zero byte would match the end of the list, hence the extra test. Characters that
        // cannot be printed are shown as "?" in the message.
        if (!std::strchr("{}()[];,.:?+-*/%<>=!~&|^#", c) || c == '\0')
            m_files.Fail(t.pos, std::string("unexpected character '") +
                                    (std::isprint(static_cast<unsigned char>(c)) ? std::string(1, c) : "?") + "'");
        t.text = std::string(1, c);
        ++m_i;
    }

    const std::string& m_s;
    // m_lineBegin is the offset of the current line's first byte and never passes m_i; Column
    // depends on that.
    size_t m_i = 0, m_lineBegin = 0;
    int m_file;
    int m_line = 1;
    const Files& m_files;
};

struct Macro
{
    // Separate from params, because "F()" and a plain "F" both have none but are used differently:
    // the first expands only when a "(" follows.
    bool function = false;
    std::vector<std::string> params;
    // Stored unexpanded. Names in it are looked up when the macro is used, so a later definition
    // of one of them takes effect.
    std::vector<Token> body;
};

// One object handles one compile: Run moves the result out, and the macros and the open conditions
// are shared by the main source and all it includes.
class Preprocessor
{
public:
    Preprocessor(const CompileRequest& r, Files& files) : m_req(r), m_files(files) {}

    std::vector<Token> Run()
    {
        // The qualified name is needed because the method Define hides the type of the same name
        // inside this class.
        for (const hlsl::Define& d : m_req.defines)
        {
            // A bad character in a definition's value is reported under the macro's own name, as
            // in "SIZE(1,1)", since these values have no source file. For a repeated name the last
            // value wins.
            Files scratch;
            scratch.names.push_back(d.name);
            Macro m;
            // Definitions may end in a line end; the lexer drops it with the other blanks.
            m.body = PpLexer(d.value, 0, scratch).Run();
            m_macros[d.name] = std::move(m);
        }
        // The main source is given index 0 below, so the name table must be empty when Run starts;
        // otherwise its tokens would carry another entry's name.
        m_files.names.push_back(m_req.sourceName);
        std::filesystem::path mainPath = m_req.fromFile ? std::filesystem::path(m_req.sourceName) : "";
        File(m_req.source, 0, mainPath, 0);
        Token end;
        end.kind = Tok::End;
        end.pos = m_out.empty() ? Pos{0, 1, 1} : m_out.back().pos;
        m_out.push_back(end);
        // A member is not moved by a plain return, so the explicit move saves copying the whole
        // token list.
        return std::move(m_out);
    }

private:
    struct Cond
    {
        // active means this group's text is kept, with the enclosing groups already counted in.
        // taken means some branch was chosen, so later ones are skipped. sawElse rejects a further
        // #elif or #else.
        bool active, taken, sawElse;
    };

    // The innermost entry is enough, because a group inside a skipped group is never made active.
    bool Active() const { return m_conds.empty() || m_conds.back().active; }

    // Cuts the tokens into directives and the runs between them, and appends the expanded runs to
    // m_out. An #include calls this again from within Directive, so the included tokens land
    // exactly where the directive stood.
    void File(const std::string& text, int file, const std::filesystem::path& path, int depth)
    {
        if (text.size() > kMaxSourceBytes)
            m_files.Fail({file, 1, 1}, "source too long");
        std::vector<Token> toks = PpLexer(text, file, m_files).Run();
        // The number of open conditions must be the same at the end as here, so an #if opened in
        // an included file cannot stay open in the file that includes it.
        size_t condBase = m_conds.size();
        size_t i = 0;
        // "#line N" and "#line N "name"": the lines after it count from N, in that name.
        int lineShift = 0, lineFile = file;
        // Token positions are physical until this is applied. Each token must pass through it once
        // only, as the shift is added. The shift is local to this call, so a #line in an included
        // file ends with that file.
        auto renumber = [&](std::vector<Token>& part) {
            for (Token& t : part)
            {
                t.pos.line += lineShift;
                t.pos.file = lineFile;
            }
        };
        while (i < toks.size())
        {
            if (toks[i].lineStart && toks[i].kind == Tok::Punct && toks[i].text == "#")
            {
                size_t e = i + 1;
                // A directive ends at the next token that starts a line, so continued lines are
                // already part of it.
                while (e < toks.size() && !toks[e].lineStart)
                    ++e;
                // Saved before the tokens are renumbered, because LineDirective works out the new
                // shift from the physical line.
                const int physicalLine = toks[i].pos.line;
                std::vector<Token> line(toks.begin() + static_cast<long>(i) + 1, toks.begin() + static_cast<long>(e));
                Token hash = toks[i];
                renumber(line);
                std::vector<Token> one{hash};
                renumber(one);
                // #line is handled here and not in Directive because it changes the local shift
                // and file. In a skipped group it goes to Directive, which ignores it.
                if (Active() && !line.empty() && line[0].kind == Tok::Ident && line[0].text == "line")
                    LineDirective(one[0].pos, line, physicalLine, lineShift, lineFile);
                else
                    Directive(one[0].pos, line, path, depth);
                i = e;
                continue;
            }
            // A run may span many lines, so a macro's arguments can too, but they cannot continue
            // past a directive. A "#" in the middle of a line stays in the run.
            size_t e = i;
            while (e < toks.size() && !(toks[e].lineStart && toks[e].kind == Tok::Punct && toks[e].text == "#"))
                ++e;
            if (Active())
            {
                std::vector<Token> run(toks.begin() + static_cast<long>(i), toks.begin() + static_cast<long>(e));
                // Comes before Expand, because expanded tokens copy the position of the macro's
                // use.
                renumber(run);
                Expand(run, m_out, 0);
            }
            i = e;
        }
        if (m_conds.size() != condBase)
            m_files.Fail(toks.empty() ? Pos{file, 1, 1} : toks.back().pos, "#if without #endif");
    }

    // Sets the shift and, if a name is given, the file for the lines that follow. Without a name
    // the current one stays. Includes still resolve from the real path, because only the index
    // used in positions changes.
    void LineDirective(const Pos& at, const std::vector<Token>& line, int physicalLine, int& shift, int& file)
    {
        if (line.size() < 2 || line[1].kind != Tok::Number || line[1].isFloat || line.size() > 3 ||
            (line.size() == 3 && line[2].kind != Tok::String))
            m_files.Fail(at, "#line needs a line number and may have a file name");
        // Reads decimal only: "0x10" stops at the x, gives 0 and fails the range test. An
        // overflowing number is clamped to the largest value and fails it as well.
        const long long number = std::strtoll(line[1].text.c_str(), nullptr, 10);
        if (number < 1 || number > 1000000000)
            m_files.Fail(line[1].pos, "#line number out of range");
        shift = static_cast<int>(number) - (physicalLine + 1);
        if (line.size() == 3)
        {
            m_files.names.push_back(line[2].text);
            file = static_cast<int>(m_files.names.size()) - 1;
        }
    }

    // "#pragma pack_matrix(row_major)" goes to the parser as one token; other pragmas do
    // nothing.
    void Pragma(const std::vector<Token>& line)
    {
        if (line.size() == 5 && line[1].text == "pack_matrix" && line[2].text == "(" && line[4].text == ")" &&
            (line[3].text == "row_major" || line[3].text == "column_major"))
        {
            Token t = line[1];
            t.kind = Tok::Punct;
            // The lexer never makes such a token from source text, since it reads "#" by itself,
            // so the parser cannot confuse it with something written in the shader.
            t.text = "#pack_matrix_" + line[3].text;
            t.lineStart = false;
            m_out.push_back(t);
        }
    }

    // Conditionals are handled before the test for active text, so nesting is tracked inside
    // skipped groups as well. All other directives act only in active text.
    void Directive(const Pos& at, std::vector<Token>& line, const std::filesystem::path& path, int depth)
    {
        // A "#" alone on its line is allowed and does nothing.
        if (line.empty())
            return;
        const std::string d = line[0].text;
        if (d == "if" || d == "ifdef" || d == "ifndef")
        {
            bool value = false;
            // In a skipped group the condition is not evaluated, so a bad expression there is no
            // error; the entry is still pushed so that its #endif finds a match.
            if (Active())
            {
                if (d == "if")
                    value = Evaluate(line, at) != 0;
                else
                {
                    if (line.size() < 2 || line[1].kind != Tok::Ident)
                        m_files.Fail(at, "#" + d + " needs a name");
                    value = m_macros.count(line[1].text) != 0;
                    if (d == "ifndef")
                        value = !value;
                }
            }
            bool parent = Active();
            m_conds.push_back({parent && value, value, false});
            if (m_conds.size() > 256)
                m_files.Fail(at, "#if nesting too deep");
            return;
        }
        if (d == "elif" || d == "else" || d == "endif")
        {
            if (m_conds.empty())
                m_files.Fail(at, "#" + d + " without #if");
            Cond& c = m_conds.back();
            if (d == "endif")
            {
                m_conds.pop_back();
                return;
            }
            if (c.sawElse)
                m_files.Fail(at, "#" + d + " after #else");
            // Looks one entry below the current group, since the current one may itself be
            // inactive. A group at the outermost level counts as having an active parent.
            bool parent = m_conds.size() < 2 || m_conds[m_conds.size() - 2].active;
            if (d == "else")
            {
                c.sawElse = true;
                // For "#if 0", "#elif 1", "#else": the #if leaves taken false, the #elif becomes
                // active and sets it, and the #else then stays inactive.
                c.active = parent && !c.taken;
                c.taken = true;
                return;
            }
            // The order of the tests matters: once a branch was taken, or inside a skipped group,
            // the expression is not evaluated and cannot fail.
            bool value = parent && !c.taken && Evaluate(line, at) != 0;
            c.active = value;
            c.taken = c.taken || value;
            return;
        }
        // Below this point text is active, so an unknown directive is an error only there.
        if (!Active())
            return;
        if (d == "define")
            Define(at, line);
        else if (d == "undef")
        {
            if (line.size() >= 2)
                m_macros.erase(line[1].text);
        }
        else if (d == "include")
            Include(at, line, path, depth);
        else if (d == "error")
            m_files.Fail(at, "#error");
        else if (d == "pragma")
            Pragma(line);
        else
            m_files.Fail(at, "unknown directive #" + d);
    }

    // Takes the line without its "#", so line[0] is the word define and line[1] the name. A later
    // definition of the same name replaces the earlier one, and an empty body is valid.
    void Define(const Pos& at, const std::vector<Token>& line)
    {
        if (line.size() < 2 || line[1].kind != Tok::Ident)
            m_files.Fail(at, "#define needs a name");
        Macro m;
        size_t i = 2;
        // A function-like macro has its "(" right after the name.
        if (i < line.size() && line[i].text == "(" && line[i].pos.line == line[1].pos.line &&
            line[i].pos.column == line[1].pos.column + static_cast<int>(line[1].text.size()))
        {
            // In "#define F(x) x" the name is at column 9 with length 1 and the "(" at column 10,
            // so it has parameters. In "#define F (x)" the "(" is at column 11 and begins the
            // body.
            m.function = true;
            ++i;
            while (i < line.size() && line[i].text != ")")
            {
                if (line[i].kind == Tok::Ident)
                    m.params.push_back(line[i].text);
                else if (line[i].text != ",")
                    m_files.Fail(line[i].pos, "bad macro parameter");
                ++i;
            }
            if (i >= line.size())
                m_files.Fail(at, "macro parameters not closed");
            ++i;
        }
        m.body.assign(line.begin() + static_cast<long>(i), line.end());
        m_macros[line[1].text] = std::move(m);
    }

    // Two ways lead to File: the caller's handler if there is one, else the disk, relative to the
    // including file. Either way the name is added to the table first, because its index goes into
    // every token.
    void Include(const Pos& at, const std::vector<Token>& line, const std::filesystem::path& path, int depth)
    {
        if (!m_req.fromFile && !m_req.openInclude)
            m_files.Fail(at, "#include is not available for source from memory");
        std::string name;
        if (line.size() >= 2 && line[1].kind == Tok::String)
            name = line[1].text;
        else if (line.size() >= 3 && line[1].text == "<")
            for (size_t i = 2; i < line.size() && line[i].text != ">"; ++i)
                name += line[i].text;
        if (name.empty())
            m_files.Fail(at, "#include needs a file name");
        // The main source has depth 0. This limit is what ends a file that includes itself without
        // a guard.
        if (depth + 1 > kMaxIncludeDepth)
            m_files.Fail(at, "#include nesting too deep");
        if (m_req.openInclude)
        {
            // The caller's handler finds the file (and keeps it where it belongs).
            std::string text;
            // The handler gets the name as written, also for nested includes; the including file's
            // folder is not passed to it.
            if (!m_req.openInclude(name, text))
                m_files.Fail(at, "cannot open #include \"" + name + "\"");
            if (text.size() > kMaxSourceBytes)
                m_files.Fail(at, "#include \"" + name + "\" is too long");
            m_files.names.push_back(name);
            File(text, static_cast<int>(m_files.names.size()) - 1, std::filesystem::path(name), depth + 1);
            return;
        }
        // Done before the path is built, so "inc\a.fxh" works where only a slash separates
        // folders.
        for (char& c : name)
            if (c == '\\')
                c = '/';
        namespace fs = std::filesystem;
        // Names are relative to the folder of the file holding the #include, not to the main file.
        // Normalising folds "inc/../a.fxh" to "a.fxh".
        fs::path target = (path.parent_path() / name).lexically_normal();
        std::string t = target.generic_string();
        // The file and the folder as the file system resolves them: a source named through
        // ".." or by a relative path includes beside itself like one named absolutely.
        auto resolved = [](const fs::path& p) {
            std::error_code ec;
            // weakly_canonical accepts a path whose last parts do not exist, so a missing file
            // gets as far as the "cannot open" error. An empty path stands for the current folder.
            fs::path r = fs::weakly_canonical(p.empty() ? fs::path(".") : p, ec);
            if (ec)
                r = fs::absolute(p.empty() ? fs::path(".") : p, ec).lexically_normal();
            return r;
        };
        // With root "/s", the target "/s/inc/a.fxh" gives "inc/a.fxh" and "/a.fxh" gives
        // "../a.fxh". The result is empty when the two have no common root, such as different
        // drives.
        const fs::path relative = resolved(target).lexically_relative(resolved(fs::path(m_req.includeRoot)));
        const std::string rel = relative.generic_string();
        // An absolute name is refused even if it points below the root, because joining it would
        // discard the including folder. The test looks for "../" with its slash, so a folder whose
        // name merely starts with two dots is accepted.
        bool below =
            fs::path(name).is_relative() && !rel.empty() && rel != "." && rel != ".." && rel.rfind("../", 0) != 0;
        if (!below)
            m_files.Fail(at, "#include \"" + name + "\" leaves the shader's folder");
        std::string text;
        // Comes after the folder test, so a refused name is never opened.
        if (!OsReadFile(t.c_str(), text))
            m_files.Fail(at, "cannot open #include \"" + name + "\"");
        m_files.names.push_back(t);
        File(text, static_cast<int>(m_files.names.size()) - 1, target, depth + 1);
    }

    // Expands macros in a run of tokens, appending to out.
    void Expand(const std::vector<Token>& in, std::vector<Token>& out, int depth)
    {
        // Each level of macros within macros is one call deeper, so this bounds the recursion.
        if (depth > kMaxMacroDepth)
            m_files.Fail(in.empty() ? Pos{} : in[0].pos, "macro expansion too deep");
        for (size_t i = 0; i < in.size(); ++i)
        {
            const Token& t = in[i];
            auto it = t.kind == Tok::Ident ? m_macros.find(t.text) : m_macros.end();
            // A name in m_active is being expanded already and passes through unchanged: "#define
            // a a + 1" turns a into "a + 1" and stops there.
            if (it == m_macros.end() || m_active.count(t.text))
            {
                out.push_back(t);
                // Macros that double their text grow very fast at small depth, so the length needs
                // its own limit.
                if (out.size() > kMaxTokens)
                    m_files.Fail(t.pos, "macro expansion too long");
                continue;
            }
            const Macro& m = it->second;
            std::vector<Token> body;
            if (m.function)
            {
                if (i + 1 >= in.size() || in[i + 1].text != "(")
                {
                    out.push_back(t);
                    continue;
                }
                // Starts with one empty argument, and each comma outside inner parentheses adds
                // another. F((a,b),c) gives two arguments.
                std::vector<std::vector<Token>> args(1);
                size_t j = i + 2;
                int level = 0;
                for (; j < in.size(); ++j)
                {
                    if (in[j].text == "(")
                        ++level;
                    else if (in[j].text == ")")
                    {
                        if (level == 0)
                            break;
                        --level;
                    }
                    else if (in[j].text == "," && level == 0)
                    {
                        args.emplace_back();
                        continue;
                    }
                    args.back().push_back(in[j]);
                }
                if (j >= in.size())
                    m_files.Fail(t.pos, "arguments of macro " + t.text + " not closed");
                // "F()" always collects one empty argument. For a macro without parameters that
                // means none; for one with a single parameter it is a valid empty argument.
                if (args.size() == 1 && args[0].empty() && m.params.empty())
                    args.clear();
                if (args.size() != m.params.size())
                    m_files.Fail(t.pos, "macro " + t.text + " takes " + std::to_string(m.params.size()) + " arguments");
                body = Substitute(m, args, t);
                // j is at the closing parenthesis, and the loop's own step moves past it.
                i = j;
            }
            else
                body = Substitute(m, {}, t);
            // Must follow Substitute: Stringize compares the arguments' own columns to find
            // blanks, and this overwrites them.
            for (Token& b : body)
            {
                b.pos = t.pos;
                b.lineStart = false;
            }
            // The name is blocked only while its own body is scanned, so a later use beside it
            // expands normally.
            m_active.insert(t.text);
            Expand(body, out, depth + 1);
            m_active.erase(t.text);
        }
    }

    // The text a token was written as.
    static std::string Spelling(const Token& t) { return t.kind == Tok::String ? "\"" + t.text + "\"" : t.text; }

    // "#p": the argument's tokens as one string, a blank where the source had one.
    static Token Stringize(const Token& hash, const std::vector<Token>& arg)
    {
        // Copies the "#" token for its position; kind and text are replaced.
        Token s = hash;
        s.kind = Tok::String;
        s.text.clear();
        for (size_t k = 0; k < arg.size(); ++k)
        {
            if (k > 0)
            {
                const Token& before = arg[k - 1];
                // In "a+b" with a at column 5, 5 + 1 equals the column of "+", so no blank is
                // added. In "a + b" the "+" is at column 7 and one is. Wider gaps still give a
                // single blank.
                bool touching = before.pos.file == arg[k].pos.file && before.pos.line == arg[k].pos.line &&
                                before.pos.column + static_cast<int>(Spelling(before).size()) == arg[k].pos.column;
                if (!touching)
                    s.text += ' ';
            }
            s.text += Spelling(arg[k]);
        }
        return s;
    }

    // "a ## b": the two spellings joined and read again as tokens.
    std::vector<Token> Paste(const Token& left, const Token& right, const Token& use) const
    {
        // The lexer reports into this throwaway table. Its error is caught below and raised again
        // at the macro's use, with both spellings in the message.
        Files scratch;
        scratch.names.push_back(use.text);
        std::vector<Token> joined;
        try
        {
            joined = PpLexer(Spelling(left) + Spelling(right), use.pos.file, scratch).Run();
        }
        catch (const Error&)
        {
            m_files.Fail(use.pos, "pasting \"" + Spelling(left) + "\" and \"" + Spelling(right) +
                                      "\" does not give a valid token");
        }
        return joined;
    }

    // A macro's body with its arguments put in: "#p" is the argument as a string, "x ## y"
    // joins the tokens either side (arguments beside "##" go in as written, unexpanded).
    std::vector<Token> Substitute(const Macro& m, const std::vector<std::vector<Token>>& args, const Token& use) const
    {
        // Gives the parameter's index, or -1 for other tokens. In a macro without a parameter list
        // nothing is a parameter.
        auto param = [&](const Token& b) -> int {
            if (!m.function || b.kind != Tok::Ident)
                return -1;
            for (size_t p = 0; p < m.params.size(); ++p)
                if (m.params[p] == b.text)
                    return static_cast<int>(p);
            return -1;
        };
        auto isPaste = [&](size_t k) {
            return k < m.body.size() && m.body[k].kind == Tok::Punct && m.body[k].text == "##";
        };
        // Ruling this out lets the loop below read the token after a "##" without a bounds check.
        // The test for an empty body must come first, since size() - 1 would wrap.
        if (!m.body.empty() && (isPaste(0) || isPaste(m.body.size() - 1)))
            m_files.Fail(use.pos, "'##' cannot be at either end of macro " + use.text);
        std::vector<Token> out;
        bool leftEmpty = false; // the operand left of a "##" was an empty argument
        for (size_t k = 0; k < m.body.size(); ++k)
        {
            const Token& b = m.body[k];
            if (isPaste(k))
            {
                const Token& r = m.body[++k];
                const int p = param(r);
                std::vector<Token> right = p >= 0 ? args[static_cast<size_t>(p)] : std::vector<Token>{r};
                // After an empty left argument the last token in out belongs to something earlier.
                // For body "p x ## y" with x empty, joining would wrongly fuse p and y, so the
                // right side is simply appended.
                if (leftEmpty || out.empty())
                    out.insert(out.end(), right.begin(), right.end());
                else if (!right.empty())
                {
                    Token left = out.back();
                    out.pop_back();
                    // Only the tokens touching the "##" are joined: "v ## n" with n given as "2 +
                    // 3" makes "v2 + 3". In "a ## b ## c" the left operand is the result of the
                    // first join.
                    std::vector<Token> joined = Paste(left, right[0], use);
                    out.insert(out.end(), joined.begin(), joined.end());
                    out.insert(out.end(), right.begin() + 1, right.end());
                }
                leftEmpty = false;
                continue;
            }
            leftEmpty = false;
            // "#" makes a string only in a function-like macro and before a parameter; elsewhere
            // it is copied like any other token.
            if (m.function && b.kind == Tok::Punct && b.text == "#" && k + 1 < m.body.size() &&
                param(m.body[k + 1]) >= 0)
            {
                out.push_back(Stringize(b, args[static_cast<size_t>(param(m.body[k + 1]))]));
                ++k;
                continue;
            }
            const int p = param(b);
            if (p < 0)
            {
                out.push_back(b);
                continue;
            }
            const std::vector<Token>& a = args[static_cast<size_t>(p)];
            out.insert(out.end(), a.begin(), a.end());
            leftEmpty = a.empty() && isPaste(k + 1);
        }
        return out;
    }

    // #if expressions: integers, defined(), the C operators.
    long long Evaluate(std::vector<Token>& line, const Pos& at)
    {
        // defined is replaced by 1 or 0 before expansion. Otherwise, with A defined as 5,
        // "defined(A)" would turn into "defined(5)" and lose the name it asks about.
        std::vector<Token> raw;
        for (size_t i = 1; i < line.size(); ++i)
        {
            if (line[i].text == "defined")
            {
                bool paren = i + 1 < line.size() && line[i + 1].text == "(";
                // n is the index of the name: two on from defined if a parenthesis follows, else
                // one.
                size_t n = i + (paren ? 2 : 1);
                if (n >= line.size() || line[n].kind != Tok::Ident)
                    m_files.Fail(line[i].pos, "defined needs a name");
                Token v = line[i];
                v.kind = Tok::Number;
                v.text = m_macros.count(line[n].text) ? "1" : "0";
                raw.push_back(v);
                i = n + (paren ? 1 : 0);
                continue;
            }
            raw.push_back(line[i]);
        }
        std::vector<Token> toks;
        Expand(raw, toks, 0);
        // Points at a local list, so Peek and the Eval methods may only run until this method
        // returns.
        m_eval = &toks;
        m_ei = 0;
        m_evalAt = at;
        long long v = EvalBinary(0, 0);
        // Left-over tokens mean the expression ended early, as in "1 2".
        if (m_ei != toks.size())
            m_files.Fail(at, "bad #if expression");
        return v;
    }
    // Null marks the end of the expression, so callers must test it before use.
    const Token* Peek() const { return m_ei < m_eval->size() ? &(*m_eval)[m_ei] : nullptr; }
    // Reads one operand with its prefix operators. The operand of a prefix is again read by this
    // method, so "-1 + 2" is (-1) + 2 = 1.
    long long EvalUnary(int depth)
    {
        if (depth > kMaxNesting)
            m_files.Fail(m_evalAt, "#if expression too deep");
        const Token* t = Peek();
        if (!t)
            m_files.Fail(m_evalAt, "bad #if expression");
        ++m_ei;
        if (t->text == "(")
        {
            long long v = EvalBinary(0, depth + 1);
            if (!Peek() || Peek()->text != ")")
                m_files.Fail(m_evalAt, "missing ) in #if");
            ++m_ei;
            return v;
        }
        if (t->text == "!")
            return !EvalUnary(depth + 1);
        // Negates as unsigned, because negating the smallest signed value would overflow.
        if (t->text == "-")
            return static_cast<long long>(0ull - static_cast<unsigned long long>(EvalUnary(depth + 1)));
        if (t->text == "~")
            return ~EvalUnary(depth + 1);
        if (t->text == "+")
            return EvalUnary(depth + 1);
        if (t->kind == Tok::Number)
        {
            // strtod reads hex as well as decimals, so "0x10" is 16, and the cast drops a
            // fraction: "1.5" counts as 1. Large values are clamped to 10^15 first, since casting
            // a double that does not fit is undefined.
            double v = std::strtod(t->text.c_str(), nullptr);
            return v > 1e15 ? 1000000000000000ll : v < 0 ? 0 : static_cast<long long>(v);
        }
        if (t->kind == Tok::Ident)
            return 0; // an unknown name counts as 0
        m_files.Fail(t->pos, "bad #if expression");
    }
    static int Precedence(const std::string& op) { return BinaryPrecedence(op); }
    static long long Wrap(unsigned long long v) { return static_cast<long long>(v); }
    // Precedence climbing: takes operators that bind at least as tightly as minPrec. The right
    // side is read with p + 1, so equal operators group from the left: 10 - 4 - 3 is 6 - 3 = 3. In
    // 1 + 2 * 3 the right side of "+" takes in 2 * 3.
    long long EvalBinary(int minPrec, int depth)
    {
        long long l = EvalUnary(depth + 1);
        while (const Token* t = Peek())
        {
            // A closing parenthesis or any other token that is no binary operator gives -1; it
            // ends the loop and is left for the caller to check.
            int p = Precedence(t->text);
            if (p < 0 || p <= minPrec - 1 || p < minPrec)
                break;
            std::string op = t->text;
            ++m_ei;
            long long r = EvalBinary(p + 1, depth + 1);
            if ((op == "/" || op == "%") && r == 0)
                m_files.Fail(m_evalAt, "division by zero in #if");
            // Sums, differences and products wrap through unsigned arithmetic, shifts by a
            // negative count or by 63 and more give 0, and division by -1 is done as a negation
            // because the smallest value would overflow. The last arm is "%", so an operator added
            // to BinaryPrecedence without its own arm here would be computed as a remainder.
            l = op == "||"   ? (l || r)
                : op == "&&" ? (l && r)
                : op == "|"  ? (l | r)
                : op == "^"  ? (l ^ r)
                : op == "&"  ? (l & r)
                : op == "==" ? (l == r)
                : op == "!=" ? (l != r)
                : op == "<"  ? (l < r)
                : op == ">"  ? (l > r)
                : op == "<=" ? (l <= r)
                : op == ">=" ? (l >= r)
                : op == "<<" ? (r >= 0 && r < 63 ? Wrap(static_cast<unsigned long long>(l) << r) : 0)
                : op == ">>" ? (r >= 0 && r < 63 ? l >> r : 0)
                : op == "+"  ? Wrap(static_cast<unsigned long long>(l) + static_cast<unsigned long long>(r))
                : op == "-"  ? Wrap(static_cast<unsigned long long>(l) - static_cast<unsigned long long>(r))
                : op == "*"  ? Wrap(static_cast<unsigned long long>(l) * static_cast<unsigned long long>(r))
                : op == "/"  ? (r == -1 ? Wrap(0ull - static_cast<unsigned long long>(l)) : l / r)
                             : (r == -1 ? 0 : l % r);
        }
        return l;
    }

    const CompileRequest& m_req;
    Files& m_files;
    std::map<std::string, Macro> m_macros;
    // Names of the macros being expanded right now, from the outermost to the innermost.
    std::set<std::string> m_active;
    std::vector<Cond> m_conds;
    std::vector<Token> m_out;
    // This and the two members below hold the state of the #if expression being read; Evaluate
    // sets them anew each time.
    std::vector<Token>* m_eval = nullptr;
    size_t m_ei = 0;
    Pos m_evalAt;
};

} // namespace

// Higher numbers bind tighter, and -1 means not a binary operator. The lowest level is 1, so a
// minimum of 0 in EvalBinary accepts every operator in the table.
int BinaryPrecedence(const std::string& op)
{
    static const std::map<std::string, int> kP = {{"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4},  {"&", 5},  {"==", 6},
                                                  {"!=", 6}, {"<", 7},  {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8},
                                                  {">>", 8}, {"+", 9},  {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10}};
    auto it = kP.find(op);
    return it == kP.end() ? -1 : it->second;
}

// Besides returning the tokens, this fills files with the names their positions refer to, so keep
// files as long as positions are reported. The first error leaves as an exception, without a
// partial result.
std::vector<Token> Preprocess(const CompileRequest& request, Files& files)
{
    return Preprocessor(request, files).Run();
}

} // namespace hlsl
