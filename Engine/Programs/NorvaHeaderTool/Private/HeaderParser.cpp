/*
 * Turns the text of one header into an FHeader, or throws FHeaderError at the first fault.
 * ParseHeader builds an FParser, whose constructor has Lex cut the text into tokens and includes;
 * Run then moves the cursor Pos over those tokens. ParseScope drives the walk: it recurses through
 * namespaces and class bodies and hands each marker to the function that reads what it marks,
 * which adds to Out or to the owning type. Classes with GENERATED_BODY() but no marker wait in
 * Unmarked until the end of the file, when LinkInterfaces pairs them with their UINTERFACE
 * classes.
 */
#include "HeaderModel.h"

#include <cctype>
#include <cstddef>

// Not a C++ parser: it finds the markers, the type heads and the member
// declarations they annotate, and skips everything else by bracket depth.

namespace NorvaHeaderTool
{
namespace
{
// Character literals are filed under Number, so that String means a double-quoted or raw string. A
// Punct is a single character except for :: and ->.
enum class ETok
{
	Identifier,
	Number,
	String,
	Punct,
	End,
};

struct FToken
{
	ETok Kind = ETok::End;
	// For strings this is the content without quotes, with escapes kept as written; it stays empty
	// for End.
	std::string Text;
	int Line = 0;
};

// Path is empty for an include without double quotes, such as <vector>. The entry is kept because
// CheckGeneratedInclude needs the order of all includes.
struct FInclude
{
	std::string Path;
	int Line = 0;
};

// The cast matters: isalpha and isalnum are undefined for negative values, which a plain char can
// hold for bytes above 127.
bool IsIdentStart(char C) { return std::isalpha(static_cast<unsigned char>(C)) || C == '_'; }
bool IsIdentChar(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; }

/** Tokens without comments and preprocessor lines; #include "x" lines are kept aside. */
void Lex(const std::string& S, std::vector<FToken>& Out, std::vector<FInclude>& Includes)
{
	size_t I = 0;
	int Line = 1;
	bool bLineStart = true;
	const size_t N = S.size();
	while (I < N)
	{
		const char C = S[I];
		if (C == '\n')
		{
			++Line;
			++I;
			bLineStart = true;
			continue;
		}
		if (C == ' ' || C == '\t' || C == '\r' || C == '\f' || C == '\v')
		{
			++I;
			continue;
		}
		if (C == '/' && I + 1 < N && S[I + 1] == '/')
		{
			// Stops on the newline without consuming it, so that the newline branch above counts
			// the line and sets bLineStart.
			while (I < N && S[I] != '\n')
			{
				++I;
			}
			continue;
		}
		if (C == '/' && I + 1 < N && S[I + 1] == '*')
		{
			const int StartLine = Line;
			I += 2;
			while (I + 1 < N && !(S[I] == '*' && S[I + 1] == '/'))
			{
				// Newlines inside a comment must still count. GenerateCode builds a macro name
				// from the line of GENERATED_BODY(), so a lost line would spoil that name as well
				// as the error messages.
				Line += S[I] == '\n';
				++I;
			}
			if (I + 1 >= N)
			{
				throw FHeaderError(StartLine, "unterminated comment");
			}
			I += 2;
			continue;
		}
		// Only a # that comes first on its line opens a directive. The directive yields no token,
		// but the code between an #if and its #endif is lexed as usual, so both branches of a
		// condition reach the parser.
		if (C == '#' && bLineStart)
		{
			// A directive runs to the end of the line, continued by a backslash.
			const int DirectiveLine = Line;
			std::string Directive;
			while (I < N && S[I] != '\n')
			{
				if (S[I] == '\\' && I + 1 < N && S[I + 1] == '\n')
				{
					I += 2;
					++Line;
					continue;
				}
				if (S[I] == '/' && I + 1 < N && S[I + 1] == '/')
				{
					while (I < N && S[I] != '\n')
					{
						++I;
					}
					break;
				}
				Directive += S[I++];
			}
			// Starts behind the # and skips blanks, so "#  include" is recognised too. P never
			// passes the end of Directive, which keeps compare in range for a lone #.
			size_t P = 1;
			while (P < Directive.size() && std::isspace(static_cast<unsigned char>(Directive[P])))
			{
				++P;
			}
			if (Directive.compare(P, 7, "include") == 0)
			{
				const size_t Open = Directive.find('"', P);
				const size_t Close = Open == std::string::npos ? Open : Directive.find('"', Open + 1);
				if (Close != std::string::npos)
				{
					Includes.push_back({Directive.substr(Open + 1, Close - Open - 1), DirectiveLine});
				}
				else
				{
					Includes.push_back({std::string(), DirectiveLine});
				}
			}
			continue;
		}
		bLineStart = false;
		FToken T;
		T.Line = Line;
		// Tested before identifiers, since R would otherwise be read as a name and the text behind
		// it as an ordinary literal, where quotes and newlines have another meaning.
		if (C == 'R' && I + 1 < N && S[I + 1] == '"')
		{
			// Raw string: R"delim( ... )delim"
			const size_t Paren = S.find('(', I + 2);
			if (Paren == std::string::npos)
			{
				throw FHeaderError(Line, "malformed raw string");
			}
			// For R"x(a)x" the delimiter is x, so the search looks for )x" and the token's text is
			// a. Quotes or brackets inside the literal cannot end it early.
			const std::string Close = ")" + S.substr(I + 2, Paren - I - 2) + "\"";
			const size_t End = S.find(Close, Paren);
			if (End == std::string::npos)
			{
				throw FHeaderError(Line, "unterminated raw string");
			}
			T.Kind = ETok::String;
			T.Text = S.substr(Paren + 1, End - Paren - 1);
			for (size_t K = I; K < End; ++K)
			{
				Line += S[K] == '\n';
			}
			I = End + Close.size();
			Out.push_back(std::move(T));
			continue;
		}
		if (IsIdentStart(C))
		{
			size_t J = I;
			while (J < N && IsIdentChar(S[J]))
			{
				++J;
			}
			T.Kind = ETok::Identifier;
			T.Text = S.substr(I, J - I);
			I = J;
			// Encoding prefixes of literals (u8"", L'') belong to the literal.
			if (I < N && (S[I] == '"' || S[I] == '\'') && (T.Text == "u8" || T.Text == "u" || T.Text == "U" || T.Text == "L"))
			{
				continue;
			}
			Out.push_back(std::move(T));
			continue;
		}
		if (std::isdigit(static_cast<unsigned char>(C)) || (C == '.' && I + 1 < N && std::isdigit(static_cast<unsigned char>(S[I + 1]))))
		{
			size_t J = I;
			// Takes digit separators, suffixes and signed exponents as one token: 1'000, 0x1F and
			// 1.5e-3f each stay whole. The look back at S[J - 1] is in range because the first
			// character always passes the earlier tests.
			while (J < N && (IsIdentChar(S[J]) || S[J] == '.' || S[J] == '\'' ||
								((S[J] == '+' || S[J] == '-') && (S[J - 1] == 'e' || S[J - 1] == 'E' || S[J - 1] == 'p' || S[J - 1] == 'P'))))
			{
				++J;
			}
			T.Kind = ETok::Number;
			T.Text = S.substr(I, J - I);
			I = J;
			Out.push_back(std::move(T));
			continue;
		}
		if (C == '"' || C == '\'')
		{
			const char Quote = C;
			std::string Value;
			size_t J = I + 1;
			while (J < N && S[J] != Quote)
			{
				if (S[J] == '\n')
				{
					throw FHeaderError(Line, "unterminated literal");
				}
				// A backslash takes the next character with it, so \" does not end the literal.
				// Both characters stay in Value, which lets JoinTokens write the literal back as
				// it stood.
				if (S[J] == '\\' && J + 1 < N)
				{
					Value += S[J];
					++J;
				}
				Value += S[J++];
			}
			if (J >= N)
			{
				throw FHeaderError(Line, "unterminated literal");
			}
			T.Kind = Quote == '"' ? ETok::String : ETok::Number;
			T.Text = Value;
			I = J + 1;
			Out.push_back(std::move(T));
			continue;
		}
		// Since :: is one token, a lone : can mark a base list, a bit-field width or an access
		// label. >> stays two tokens, so that TArray<TArray<int32>> closes its lists one at a
		// time.
		T.Kind = ETok::Punct;
		if (C == ':' && I + 1 < N && S[I + 1] == ':')
		{
			T.Text = "::";
			I += 2;
		}
		else if (C == '-' && I + 1 < N && S[I + 1] == '>')
		{
			T.Text = "->";
			I += 2;
		}
		else
		{
			T.Text = std::string(1, C);
			++I;
		}
		Out.push_back(std::move(T));
	}
	// The list always ends with this token, even for empty text. Peek and Next rely on it to have
	// something to return at the end of the file.
	FToken EndToken;
	EndToken.Kind = ETok::End;
	EndToken.Line = Line;
	Out.push_back(EndToken);
}

bool IsTypeMarker(const std::string& W) { return W == "UCLASS" || W == "USTRUCT" || W == "UENUM" || W == "UINTERFACE"; }
bool IsMemberMarker(const std::string& W) { return W == "UPROPERTY" || W == "UFUNCTION"; }

/** Joins tokens into compilable text, with spaces only where C++ needs or readers expect them. */
std::string JoinTokens(const std::vector<FToken>& Tokens, size_t Begin, size_t End)
{
	// Each token is glued or spaced by its own text and the last character written. The tokens
	// const, TArray, <, FString, > and & come out as const TArray<FString>&.
	std::string Out;
	for (size_t I = Begin; I < End; ++I)
	{
		const FToken& T = Tokens[I];
		std::string Text = T.Text;
		if (T.Kind == ETok::String)
		{
			Text = "\"" + Text + "\"";
		}
		if (!Out.empty())
		{
			const char Last = Out.back();
			const bool bGlueLeft = Text == "::" || Text == "," || Text == ">" || Text == "<" || Text == "*" || Text == "&" ||
								   Text == ")" || Text == "(" || Text == "]" || Text == "[";
			const bool bGlueRight = Last == ':' || Last == '<' || Last == '(' || Last == '[';
			if (!bGlueLeft && !bGlueRight)
			{
				Out += ' ';
			}
			else if (Text == "&" || Text == "*")
			{
				// "const FString&" keeps the reference with the type; "A & B" does not occur in types.
			}
		}
		Out += Text;
		if (Text == ",")
		{
			Out += ' ';
		}
	}
	return Out;
}

// Serves one header: the constructor lexes and Run is called once. Tokens does not change after
// construction, so a reference from Peek or Next stays valid while the cursor moves on, and the
// methods below depend on that.
class FParser
{
public:
	FParser(const std::string& InPath, const std::string& Text) : Path(InPath)
	{
		Lex(Text, Tokens, Includes);
	}

	FHeader Run()
	{
		FHeader Header;
		Header.Path = Path;
		// Accepts both kinds of slash. A path such as Engine/Public/Actor.h gives the stem Actor,
		// from which the name of the generated include is formed.
		const size_t Slash = Path.find_last_of("/\\");
		std::string File = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
		const size_t Dot = File.rfind('.');
		Header.Stem = Dot == std::string::npos ? File : File.substr(0, Dot);
		// Out points to this local object, so the functions that add types and enumerations may
		// run only while Run is active.
		Out = &Header;
		ParseScope(nullptr, false);
		if (Peek().Kind != ETok::End)
		{
			throw FHeaderError(Peek().Line, "unbalanced '}'");
		}
		// Has to wait until the whole file is read, because only then are all UINTERFACE classes
		// known. It also moves the I-sides into Header.Types, behind the marked types.
		LinkInterfaces(Header);
		for (const FTypeDecl& Type : Header.Types)
		{
			// Lines are counted from 1, so 0 can stand for a body macro that was not found.
			if (Type.GeneratedBodyLine == 0)
			{
				throw FHeaderError(Type.Line, "reflected type " + Type.Name + " has no GENERATED_BODY()");
			}
		}
		if (Header.HasReflectedTypes())
		{
			CheckGeneratedInclude(Header);
		}
		return Header;
	}

private:
	std::string Path;
	std::vector<FToken> Tokens;
	std::vector<FInclude> Includes;
	size_t Pos = 0;
	FHeader* Out = nullptr;
	// The namespaces open at the cursor, outermost first; each type and enumeration copies them
	// when it is read. An empty string stands for an anonymous one.
	std::vector<std::string> Namespaces;
	// Types that wrote GENERATED_BODY() without a marker: I-sides of interfaces, or faults.
	std::vector<FTypeDecl> Unmarked;

	// Looking past the end gives the End token rather than reading outside the vector.
	const FToken& Peek(size_t Ahead = 0) const
	{
		const size_t I = std::min(Pos + Ahead, Tokens.size() - 1);
		return Tokens[I];
	}
	// Stays on the End token once it is reached, so repeated calls are harmless, but a loop around
	// it has to test for End itself.
	const FToken& Next()
	{
		const FToken& T = Tokens[Pos];
		if (Pos + 1 < Tokens.size())
		{
			++Pos;
		}
		return T;
	}
	bool IsPunct(const FToken& T, const char* P) const { return T.Kind == ETok::Punct && T.Text == P; }
	bool IsIdent(const FToken& T, const char* W) const { return T.Kind == ETok::Identifier && T.Text == W; }
	void Expect(const char* P, const std::string& What)
	{
		if (!IsPunct(Peek(), P))
		{
			throw FHeaderError(Peek().Line, std::string("expected '") + P + "' " + What);
		}
		Next();
	}

	/** Skips a bracketed group starting at an opening token; leaves Pos after its closing token. */
	void SkipGroup()
	{
		// Pos must stand on the opener. One depth count serves all three kinds of bracket, and the
		// token that brings it back to zero is compared with the opener: (a[0]) counts 1, 2, 1, 0.
		const std::string Open = Peek().Text;
		const std::string Close = Open == "{" ? "}" : Open == "(" ? ")" : "]";
		const int StartLine = Peek().Line;
		int Depth = 0;
		while (Peek().Kind != ETok::End)
		{
			const FToken& T = Next();
			if (T.Kind == ETok::Punct && (T.Text == "{" || T.Text == "(" || T.Text == "["))
			{
				++Depth;
			}
			else if (T.Kind == ETok::Punct && (T.Text == "}" || T.Text == ")" || T.Text == "]"))
			{
				if (--Depth == 0)
				{
					if (T.Text != Close)
					{
						throw FHeaderError(T.Line, "mismatched '" + T.Text + "'");
					}
					return;
				}
			}
		}
		throw FHeaderError(StartLine, "unterminated '" + Open + "'");
	}

	// Specifiers ----------------------------------------------------------------

	std::string ReadValue()
	{
		const FToken& T = Peek();
		if (T.Kind == ETok::String || T.Kind == ETok::Number)
		{
			return Next().Text;
		}
		if (T.Kind == ETok::Identifier)
		{
			// Values such as Category=Display|Advanced or a qualified name.
			std::string V = Next().Text;
			while (IsPunct(Peek(), "|") || IsPunct(Peek(), "::") || IsPunct(Peek(), "."))
			{
				V += Next().Text;
				if (Peek().Kind == ETok::Identifier || Peek().Kind == ETok::Number)
				{
					V += Next().Text;
				}
			}
			return V;
		}
		if (IsPunct(T, "("))
		{
			// SkipGroup leaves Pos behind the closing parenthesis, so Start and Pos - 1 enclose
			// just the tokens inside.
			const size_t Start = Pos + 1;
			SkipGroup();
			return JoinTokens(Tokens, Start, Pos - 1);
		}
		if (IsPunct(T, "-") && Peek(1).Kind == ETok::Number)
		{
			// The lexer keeps the sign apart from the number, so -5 arrives as two tokens and is
			// joined again here.
			Next();
			return "-" + Next().Text;
		}
		throw FHeaderError(T.Line, "expected a specifier value");
	}

	/** Reads "(Word, Word=Value, meta=(Key=Value, Key))" after a marker word. */
	std::vector<FSpecifier> ReadSpecifiers(const std::string& MarkerWord)
	{
		// Empty parentheses give an empty list, and a comma before the closing parenthesis is
		// accepted. The loop also ends on a truncated file, because End is not an identifier and
		// throws.
		std::vector<FSpecifier> Specs;
		if (!IsPunct(Peek(), "("))
		{
			throw FHeaderError(Peek().Line, "expected '(' after " + MarkerWord);
		}
		Next();
		while (!IsPunct(Peek(), ")"))
		{
			const FToken& Word = Peek();
			if (Word.Kind != ETok::Identifier)
			{
				throw FHeaderError(Word.Line, "expected a specifier in " + MarkerWord + "(...), found '" + Word.Text + "'");
			}
			Next();
			FSpecifier Spec;
			Spec.Key = Word.Text;
			Spec.Line = Word.Line;
			if (IsPunct(Peek(), "="))
			{
				Next();
				Spec.bHasValue = true;
				// The pairs of meta=(...) go into Spec.Meta and leave Spec.Value empty. A key
				// without a value is stored with an empty string.
				if ((Spec.Key == "meta" || Spec.Key == "Meta") && IsPunct(Peek(), "("))
				{
					Next();
					while (!IsPunct(Peek(), ")"))
					{
						if (Peek().Kind != ETok::Identifier)
						{
							throw FHeaderError(Peek().Line, "expected a metadata key");
						}
						std::string Key = Next().Text;
						std::string Value;
						if (IsPunct(Peek(), "="))
						{
							Next();
							Value = ReadValue();
						}
						Spec.Meta.emplace_back(std::move(Key), std::move(Value));
						if (IsPunct(Peek(), ","))
						{
							Next();
						}
						else if (!IsPunct(Peek(), ")"))
						{
							throw FHeaderError(Peek().Line, "expected ',' or ')' in meta=(...)");
						}
					}
					Next();
				}
				else
				{
					Spec.Value = ReadValue();
				}
			}
			Specs.push_back(std::move(Spec));
			if (IsPunct(Peek(), ","))
			{
				Next();
			}
			else if (!IsPunct(Peek(), ")"))
			{
				throw FHeaderError(Peek().Line, "expected ',' or ')' in " + MarkerWord + "(...)");
			}
		}
		Next();
		return Specs;
	}

	FMarker ReadMarker(EMarker Kind)
	{
		FMarker Marker;
		Marker.Kind = Kind;
		// Pos must stand on the marker word, whose line is the one reported for faults in the
		// declaration it marks.
		Marker.Line = Peek().Line;
		const std::string Word = Next().Text;
		Marker.Specifiers = ReadSpecifiers(Word);
		// Validate now so that a misspelt word is reported on its own line.
		(void)ResolveSpecifiers(Marker);
		return Marker;
	}

	// Scopes --------------------------------------------------------------------

	/**
	 * Reads declarations until the closing brace of this scope (or the end of
	 * the file). Owner is the reflected type whose body this is, if any.
	 */
	void ParseScope(FTypeDecl* Owner, bool bIsClassBody, bool bDefaultPublic = true)
	{
		// Follows the language default: a struct body starts public, a class body private. The
		// value changes with each access label and is handed to ParseFunction as it stands at the
		// marker.
		EAccess Access = bDefaultPublic ? EAccess::Public : EAccess::Private;
		while (true)
		{
			const FToken& T = Peek();
			if (T.Kind == ETok::End)
			{
				if (bIsClassBody)
				{
					throw FHeaderError(T.Line, "unterminated class body");
				}
				return;
			}
			if (IsPunct(T, "}"))
			{
				// The brace is left for the caller, which consumes it with Expect. At file level
				// no caller waits for one, and an empty Namespaces list reveals that case.
				if (!bIsClassBody && Namespaces.empty())
				{
					throw FHeaderError(T.Line, "unbalanced '}'");
				}
				return;
			}
			if (IsPunct(T, "{") || IsPunct(T, "(") || IsPunct(T, "["))
			{
				// Namespaces, types and enumerations consume their own braces, so a group met here
				// is something else, such as a parameter list, a function body or an initialiser.
				// Its content is not searched for markers.
				SkipGroup();
				continue;
			}
			if (T.Kind != ETok::Identifier)
			{
				Next();
				continue;
			}
			const std::string& W = T.Text;
			if (W == "namespace" && !bIsClassBody)
			{
				ParseNamespace();
				continue;
			}
			if (IsTypeMarker(W))
			{
				if (bIsClassBody)
				{
					throw FHeaderError(T.Line, W + " inside a class: declare reflected types at namespace scope");
				}
				if (W == "UENUM")
				{
					ParseEnum();
				}
				else
				{
					ParseMarkedType(W);
				}
				continue;
			}
			if (IsMemberMarker(W))
			{
				// Owner is null at file and namespace scope. Inside a class without a marker it is
				// that class, and TryParseUnmarkedType decides later whether the member was
				// allowed.
				if (!Owner)
				{
					throw FHeaderError(T.Line, W + " outside a reflected class or structure");
				}
				if (W == "UPROPERTY")
				{
					ParseProperty(*Owner);
				}
				else
				{
					ParseFunction(*Owner, Access);
				}
				continue;
			}
			if (W == "UMETA")
			{
				throw FHeaderError(T.Line, "UMETA outside the entries of a UENUM");
			}
			if (W == "UPARAM" || W == "UDELEGATE")
			{
				Next();
				if (IsPunct(Peek(), "("))
				{
					SkipGroup();
				}
				continue;
			}
			if (W == "GENERATED_BODY" || W == "GENERATED_UCLASS_BODY" || W == "GENERATED_USTRUCT_BODY")
			{
				// The line of the macro itself, not of the class: GenerateCode puts it into the
				// name of the macro that holds the generated body.
				const int Line = T.Line;
				Next();
				Expect("(", "after GENERATED_BODY");
				Expect(")", "after GENERATED_BODY(");
				if (!Owner)
				{
					throw FHeaderError(Line, "GENERATED_BODY() outside a class or structure");
				}
				if (Owner->GeneratedBodyLine != 0)
				{
					throw FHeaderError(Line, "second GENERATED_BODY() in " + Owner->Name);
				}
				Owner->GeneratedBodyLine = Line;
				// The generated body leaves access public.
				Access = EAccess::Public;
				continue;
			}
			if (bIsClassBody && (W == "public" || W == "protected" || W == "private") && IsPunct(Peek(1), ":"))
			{
				Access = W == "public" ? EAccess::Public : W == "protected" ? EAccess::Protected : EAccess::Private;
				Next();
				Next();
				continue;
			}
			if (W == "enum")
			{
				// Has to come before the test for class and struct: in "enum class EFoo" the word
				// class would otherwise open a type head and the enumerators would be parsed as a
				// class body.
				SkipEnum();
				continue;
			}
			if (W == "template")
			{
				// Template heads may say "class T"; skip the parameter list.
				Next();
				if (IsPunct(Peek(), "<"))
				{
					SkipAngles();
				}
				continue;
			}
			if (W == "class" || W == "struct" || W == "union")
			{
				TryParseUnmarkedType();
				continue;
			}
			Next();
		}
	}

	void SkipAngles()
	{
		// Pos starts on the opening <. For <class T, class U = TArray<T>> the depth runs 1, 2, 1,
		// 0 and the cursor ends behind the last >.
		int Depth = 0;
		while (Peek().Kind != ETok::End)
		{
			const FToken& T = Next();
			if (IsPunct(T, "<"))
			{
				++Depth;
			}
			else if (IsPunct(T, ">") && --Depth == 0)
			{
				return;
			}
			else if (IsPunct(T, "(") || IsPunct(T, "{"))
			{
				// Steps back so that SkipGroup starts on the opener. A > inside parentheses, as in
				// (N > 0), must not close the list.
				--Pos;
				SkipGroup();
			}
		}
	}

	void ParseNamespace()
	{
		Next(); // namespace
		// namespace A::B { } opens two levels at once, so the names are gathered first and removed
		// together at the end.
		std::vector<std::string> Names;
		while (Peek().Kind == ETok::Identifier || IsPunct(Peek(), "::"))
		{
			const FToken& T = Next();
			if (T.Kind == ETok::Identifier)
			{
				Names.push_back(T.Text);
			}
		}
		if (!IsPunct(Peek(), "{"))
		{
			return; // namespace alias or the like
		}
		Next();
		if (Names.empty())
		{
			// Even an anonymous namespace needs an entry: ParseScope takes a closing brace for
			// unbalanced when Namespaces is empty.
			Names.push_back(std::string()); // anonymous
		}
		for (const std::string& N : Names)
		{
			Namespaces.push_back(N);
		}
		ParseScope(nullptr, false);
		Expect("}", "closing the namespace");
		// Drops just the levels added here. With Game open, A::B makes three entries, and 3 - 2
		// leaves Game.
		Namespaces.resize(Namespaces.size() - Names.size());
	}

	void SkipEnum()
	{
		// enum [class|struct] [Name] [: type] { ... } or a declaration; the body holds no markers we accept.
		Next();
		while (Peek().Kind != ETok::End && !IsPunct(Peek(), "{") && !IsPunct(Peek(), ";") && !IsPunct(Peek(), ")") &&
			   !IsPunct(Peek(), "}"))
		{
			Next();
		}
		// The body is skipped first and then searched, so that entries with UMETA are reported
		// when the UENUM() marker was forgotten.
		if (IsPunct(Peek(), "{"))
		{
			const size_t Start = Pos;
			SkipGroup();
			for (size_t I = Start; I < Pos; ++I)
			{
				if (IsIdent(Tokens[I], "UMETA"))
				{
					throw FHeaderError(Tokens[I].Line, "UMETA in an enumeration without UENUM()");
				}
			}
		}
	}

	// What stands before a class body. For a type behind a marker, the first entry of Bases
	// becomes its Super and the others its OtherBases, so their order counts.
	struct FTypeHead
	{
		std::string Name;
		std::vector<std::string> Bases;
		int Line = 0;
		bool bStruct = false;
		bool bDefinition = false;
	};

	/** After "class"/"struct": the name, the bases and whether a body follows. Pos ends on '{' for a definition. */
	FTypeHead ReadTypeHead()
	{
		FTypeHead Head;
		Head.bStruct = Peek().Text == "struct";
		Head.Line = Peek().Line;
		Next();
		// API macros and attributes come before the name: take the last identifier.
		while (Peek().Kind == ETok::Identifier && Peek().Text != "final")
		{
			Head.Name = Next().Text;
			// Handles words such as alignas(16): the arguments are skipped and the loop goes on to
			// the next identifier, which replaces the name.
			if (IsPunct(Peek(), "("))
			{
				SkipGroup(); // an attribute macro with arguments
			}
		}
		if (IsIdent(Peek(), "final"))
		{
			Next();
		}
		if (IsPunct(Peek(), ":"))
		{
			Next();
			// Commas split only outside angle brackets, and access words and virtual are dropped
			// at the start of a base. "public TBase<A, B>, public IFoo" gives TBase<A, B> and
			// IFoo.
			std::string Current;
			int Angle = 0;
			while (Peek().Kind != ETok::End && !(Angle == 0 && (IsPunct(Peek(), "{") || IsPunct(Peek(), ";"))))
			{
				const FToken& T = Next();
				if (IsPunct(T, "<"))
				{
					++Angle;
				}
				else if (IsPunct(T, ">"))
				{
					--Angle;
				}
				if (Angle == 0 && IsPunct(T, ","))
				{
					Head.Bases.push_back(Current);
					Current.clear();
					continue;
				}
				if (Current.empty() && (T.Text == "public" || T.Text == "protected" || T.Text == "private" || T.Text == "virtual"))
				{
					continue;
				}
				if (!Current.empty() && T.Kind == ETok::Identifier && Current.back() != ':' && Current.back() != '<')
				{
					Current += ' ';
				}
				Current += T.Text;
			}
			if (!Current.empty())
			{
				Head.Bases.push_back(Current);
			}
		}
		// False for a forward declaration and for an unnamed type. In the second case Pos stays on
		// the brace, and ParseScope skips the body as a plain group.
		Head.bDefinition = IsPunct(Peek(), "{") && !Head.Name.empty();
		return Head;
	}

	// Reads the body of an unmarked class too, since it may be the I-side of an interface. The
	// kind set here is provisional: with a body macro the type goes to Unmarked for LinkInterfaces
	// to judge, without one it is dropped, unless it holds marked members, which is an error.
	void TryParseUnmarkedType()
	{
		FTypeHead Head = ReadTypeHead();
		if (!Head.bDefinition)
		{
			return;
		}
		FTypeDecl Type;
		Type.Kind = ETypeKind::NativeInterface;
		Type.Name = Head.Name;
		Type.Line = Head.Line;
		Type.Namespaces = Namespaces;
		Next(); // {
		// The body gets its own owner, so that the members of a nested class are not added to the
		// class around it.
		ParseScope(&Type, true, Head.bStruct);
		Expect("}", "closing " + Head.Name);
		if (Type.GeneratedBodyLine != 0)
		{
			Unmarked.push_back(std::move(Type));
		}
		else if (!Type.Properties.empty() || !Type.Functions.empty())
		{
			const int Line = Type.Properties.empty() ? Type.Functions.front().Marker.Line : Type.Properties.front().Marker.Line;
			throw FHeaderError(Line, "reflected member in " + Type.Name + ", which has no UCLASS or USTRUCT marker and no GENERATED_BODY()");
		}
	}

	void ParseMarkedType(const std::string& Word)
	{
		const EMarker Kind = Word == "UCLASS" ? EMarker::Class : Word == "UINTERFACE" ? EMarker::Interface : EMarker::Struct;
		FMarker Marker = ReadMarker(Kind);
		if (!(IsIdent(Peek(), "class") || IsIdent(Peek(), "struct")))
		{
			throw FHeaderError(Marker.Line, Word + " must be followed by the class or structure it marks");
		}
		FTypeHead Head = ReadTypeHead();
		if (!Head.bDefinition)
		{
			throw FHeaderError(Marker.Line, Word + " must mark a definition with a body");
		}
		FTypeDecl Type;
		Type.Kind = Kind == EMarker::Class ? ETypeKind::Class : Kind == EMarker::Interface ? ETypeKind::Interface : ETypeKind::Struct;
		Type.Name = Head.Name;
		Type.Line = Head.Line;
		Type.Namespaces = Namespaces;
		Type.Marker = std::move(Marker);
		if (!Head.Bases.empty())
		{
			// Super is simply the first base as written; whether it is reflected is not checked
			// here. A structure may have none, a class or interface may not.
			Type.Super = Head.Bases.front();
			Type.OtherBases.assign(Head.Bases.begin() + 1, Head.Bases.end());
		}
		if (Type.Kind != ETypeKind::Struct && Type.Super.empty())
		{
			throw FHeaderError(Head.Line, "reflected class " + Type.Name + " needs a reflected base class");
		}
		// LinkInterfaces compares names without their first letter, so there must be a U to drop
		// and something left behind it.
		if (Type.Kind == ETypeKind::Interface && (Type.Name.size() < 2 || Type.Name[0] != 'U'))
		{
			throw FHeaderError(Head.Line, "the U-side of an interface is named U<Name>");
		}
		Next(); // {
		ParseScope(&Type, true, Head.bStruct);
		Expect("}", "closing " + Type.Name);
		// Stored only after the body is read. Marked types cannot nest, so Types keeps the order
		// of the file.
		Out->Types.push_back(std::move(Type));
	}

	/** Tokens of a declaration up to its ';' (or the '{' of an inline body, which is skipped). */
	size_t ReadDeclaration(size_t& End, bool bAllowBody)
	{
		// Returns the index of the first token and sets End to the index of the ; or the {, which
		// is not part of the declaration. Pos moves behind the declaration, including an inline
		// body and a semicolon after it.
		const size_t Begin = Pos;
		while (true)
		{
			const FToken& T = Peek();
			if (T.Kind == ETok::End)
			{
				throw FHeaderError(Tokens[Begin].Line, "declaration runs to the end of the file");
			}
			if (IsPunct(T, ";"))
			{
				End = Pos;
				Next();
				return Begin;
			}
			if (IsPunct(T, "}"))
			{
				// A closing brace here belongs to the class around the declaration, so the last
				// member lacks its semicolon.
				throw FHeaderError(T.Line, "expected ';' after the declaration");
			}
			if (IsPunct(T, "{"))
			{
				if (bAllowBody)
				{
					End = Pos;
					SkipGroup();
					if (IsPunct(Peek(), ";"))
					{
						Next();
					}
					return Begin;
				}
				SkipGroup(); // brace initialiser of a member
				continue;
			}
			if (IsPunct(T, "(") || IsPunct(T, "["))
			{
				SkipGroup();
				continue;
			}
			Next();
		}
	}

	void ParseProperty(FTypeDecl& Owner)
	{
		FMarker Marker = ReadMarker(EMarker::Property);
		if (IsMemberMarker(Peek().Text) || IsPunct(Peek(), "}"))
		{
			throw FHeaderError(Marker.Line, "UPROPERTY must be followed by the member it marks");
		}
		size_t End = 0;
		const size_t Begin = ReadDeclaration(End, false);
		// The name is the last identifier before the initialiser, a bit-field width or ';'.
		std::string Name;
		// Identifiers inside angle brackets are passed over, and each one outside replaces the
		// last. TMap<FName, int32> Counts = {} first yields TMap, then Counts, and stops at the =.
		int Parens = 0;
		int Angles = 0;
		for (size_t I = Begin; I < End; ++I)
		{
			const FToken& T = Tokens[I];
			if (Parens == 0 && IsPunct(T, "<"))
			{
				++Angles;
			}
			else if (Parens == 0 && IsPunct(T, ">"))
			{
				--Angles;
			}
			if (Angles > 0 || IsPunct(T, ">"))
			{
				continue;
			}
			if (IsPunct(T, "(") || IsPunct(T, "["))
			{
				if (Parens == 0 && IsPunct(T, "("))
				{
					throw FHeaderError(Marker.Line, "UPROPERTY marks a function: use UFUNCTION");
				}
				++Parens;
			}
			else if (IsPunct(T, ")") || IsPunct(T, "]"))
			{
				--Parens;
			}
			if (Parens > 0)
			{
				continue;
			}
			if (IsPunct(T, "=") || IsPunct(T, "{") || IsPunct(T, ":") || IsPunct(T, "["))
			{
				break;
			}
			if (IsPunct(T, ","))
			{
				throw FHeaderError(Marker.Line, "one UPROPERTY marks one member: declare them apart");
			}
			if (T.Kind == ETok::Identifier)
			{
				Name = T.Text;
			}
		}
		if (Name.empty() || Name == "static")
		{
			throw FHeaderError(Marker.Line, "cannot find the member UPROPERTY marks");
		}
		// A separate pass, because the name search keeps only the last identifier and would accept
		// "static int32 Count" as Count.
		for (size_t I = Begin; I < End; ++I)
		{
			if (IsIdent(Tokens[I], "static"))
			{
				throw FHeaderError(Marker.Line, "UPROPERTY cannot mark a static member");
			}
		}
		Owner.Properties.push_back({Name, std::move(Marker)});
	}

	void ParseFunction(FTypeDecl& Owner, EAccess Access)
	{
		FMarker Marker = ReadMarker(EMarker::Function);
		if (IsMemberMarker(Peek().Text) || IsPunct(Peek(), "}"))
		{
			throw FHeaderError(Marker.Line, "UFUNCTION must be followed by the function it marks");
		}
		size_t End = 0;
		const size_t Begin = ReadDeclaration(End, true);
		FFunctionDecl Function;
		Function.Access = Access;
		// End means not found. The name is the identifier before the first parenthesis that does
		// not belong to decltype, so decltype(auto) Get() finds Get.
		size_t NameAt = End;
		for (size_t I = Begin; I < End; ++I)
		{
			if (IsPunct(Tokens[I], "(") && I > Begin && Tokens[I - 1].Kind == ETok::Identifier &&
				Tokens[I - 1].Text != "decltype" && Tokens[I - 1].Text != "UPARAM")
			{
				NameAt = I - 1;
				break;
			}
			if (IsPunct(Tokens[I], "("))
			{
				// Skip decltype(...) in the return type.
				int Depth = 0;
				for (; I < End; ++I)
				{
					Depth += IsPunct(Tokens[I], "(") ? 1 : IsPunct(Tokens[I], ")") ? -1 : 0;
					if (Depth == 0)
					{
						break;
					}
				}
			}
		}
		if (NameAt == End)
		{
			throw FHeaderError(Marker.Line, "UFUNCTION must mark a member function");
		}
		Function.Name = Tokens[NameAt].Text;
		// Gathers what stands before the name, without words that cannot be part of a return type.
		// GenerateCode writes the result behind -> in the definitions it emits for events and
		// server calls.
		std::vector<FToken> Return;
		for (size_t I = Begin; I < NameAt; ++I)
		{
			const std::string& W = Tokens[I].Text;
			if (Tokens[I].Kind == ETok::Identifier && (W == "virtual" || W == "inline" || W == "FORCEINLINE" || W == "constexpr" || W == "explicit"))
			{
				continue;
			}
			if (Tokens[I].Kind == ETok::Identifier && W == "static")
			{
				Function.bStatic = true;
				continue;
			}
			if (IsPunct(Tokens[I], "[") && I + 1 < NameAt && IsPunct(Tokens[I + 1], "["))
			{
				// [[nodiscard]] and other attributes
				while (I < NameAt && !(IsPunct(Tokens[I], "]") && I + 1 < NameAt && IsPunct(Tokens[I + 1], "]")))
				{
					++I;
				}
				// Moves onto the second closing bracket of the attribute; the step of the for loop
				// then leaves it.
				++I;
				continue;
			}
			Return.push_back(Tokens[I]);
		}
		Function.ReturnType = JoinTokens(Return, 0, Return.size());
		if (Function.ReturnType.empty())
		{
			throw FHeaderError(Marker.Line, "UFUNCTION cannot mark a constructor");
		}
		// Parameters.
		size_t I = NameAt + 2;
		// Index pairs, one for each parameter, with the end excluded. Commas inside brackets or
		// template arguments do not split: "TMap<FName, int32> M, int32 N = Max(1, 2)" makes two
		// ranges.
		std::vector<std::pair<size_t, size_t>> Ranges;
		size_t ParamBegin = I;
		int Depth = 0;
		int Angle = 0;
		for (; I < End; ++I)
		{
			const FToken& T = Tokens[I];
			if (IsPunct(T, "(") || IsPunct(T, "[") || IsPunct(T, "{"))
			{
				++Depth;
			}
			else if (IsPunct(T, "<"))
			{
				++Angle;
			}
			else if (IsPunct(T, ">"))
			{
				--Angle;
			}
			else if (IsPunct(T, ")") || IsPunct(T, "]") || IsPunct(T, "}"))
			{
				if (Depth == 0)
				{
					break;
				}
				--Depth;
			}
			else if (IsPunct(T, ",") && Depth == 0 && Angle == 0)
			{
				Ranges.emplace_back(ParamBegin, I);
				ParamBegin = I + 1;
			}
		}
		if (I > ParamBegin)
		{
			Ranges.emplace_back(ParamBegin, I);
		}
		for (auto [PB, PE] : Ranges)
		{
			std::vector<FToken> Param;
			int D = 0;
			for (size_t K = PB; K < PE; ++K)
			{
				if (IsIdent(Tokens[K], "UPARAM"))
				{
					// UPARAM(ref) and the like change nothing here.
					++K;
					// Walks to the parenthesis that closes the arguments; the continue below then
					// steps past it, so none of this enters the parameter's type.
					int PD = 0;
					for (; K < PE; ++K)
					{
						PD += IsPunct(Tokens[K], "(") ? 1 : IsPunct(Tokens[K], ")") ? -1 : 0;
						if (PD == 0)
						{
							break;
						}
					}
					continue;
				}
				if (D == 0 && IsPunct(Tokens[K], "="))
				{
					break; // default value
				}
				D += IsPunct(Tokens[K], "<") ? 1 : IsPunct(Tokens[K], ">") ? -1 : 0;
				Param.push_back(Tokens[K]);
			}
			// A lone void is the C way to write an empty parameter list.
			if (Param.size() == 1 && IsIdent(Param[0], "void") && Ranges.size() == 1)
			{
				break;
			}
			FParamDecl P;
			// The last identifier is a name only if a type stands before it. In "int32 Count" it
			// is Count, while "Game::FItem" and "const FName" are types without a name; the loop
			// below settles the const case.
			bool bNamed = Param.size() >= 2 && Param.back().Kind == ETok::Identifier && !IsPunct(Param[Param.size() - 2], "::");
			if (bNamed)
			{
				bNamed = false;
				for (size_t K = 0; K + 1 < Param.size(); ++K)
				{
					bNamed = bNamed || !(IsIdent(Param[K], "const") || IsIdent(Param[K], "volatile"));
				}
			}
			if (bNamed)
			{
				P.Name = Param.back().Text;
				Param.pop_back();
			}
			P.Type = JoinTokens(Param, 0, Param.size());
			Function.Params.push_back(std::move(P));
		}
		for (++I; I < End; ++I)
		{
			if (IsIdent(Tokens[I], "const"))
			{
				Function.bConst = true;
			}
		}
		// A script override takes its parameters' names from the event; everything else names them.
		if (ResolveSpecifiers(Marker).ScriptOverrideOf.empty())
		{
			// The names are written into the generated code, as strings for the builder and as
			// arguments in the bodies of events and server calls, so an empty one would not
			// compile there.
			for (const FParamDecl& P : Function.Params)
			{
				if (P.Name.empty())
				{
					throw FHeaderError(Marker.Line, "every parameter of a UFUNCTION needs a name (" + Function.Name + ")");
				}
			}
		}
		Function.Marker = std::move(Marker);
		Owner.Functions.push_back(std::move(Function));
	}

	void ParseEnum()
	{
		FMarker Marker = ReadMarker(EMarker::Enum);
		FEnumDecl Enum;
		// Holds only the namespaces around the enumeration. For the form namespace EFoo { enum
		// Type }, EFoo goes into Name and bNamespaced is set.
		Enum.Namespaces = Namespaces;
		if (IsIdent(Peek(), "namespace"))
		{
			// namespace EFoo { enum Type { ... }; }
			Next();
			if (Peek().Kind != ETok::Identifier)
			{
				throw FHeaderError(Marker.Line, "expected the namespace's name");
			}
			Enum.Name = Next().Text;
			Enum.bNamespaced = true;
			Expect("{", "opening the enumeration's namespace");
			if (!IsIdent(Peek(), "enum"))
			{
				throw FHeaderError(Marker.Line, "a namespaced UENUM holds one enum Type");
			}
		}
		if (!IsIdent(Peek(), "enum"))
		{
			throw FHeaderError(Marker.Line, "UENUM must be followed by the enumeration it marks");
		}
		Next();
		if (IsIdent(Peek(), "class") || IsIdent(Peek(), "struct"))
		{
			Next();
			Enum.bScoped = true;
		}
		if (Peek().Kind != ETok::Identifier)
		{
			throw FHeaderError(Marker.Line, "UENUM marks a named enumeration");
		}
		const std::string Name = Next().Text;
		if (Enum.bNamespaced)
		{
			if (Name != "Type")
			{
				throw FHeaderError(Marker.Line, "the enumeration in a UENUM namespace is named Type");
			}
		}
		else
		{
			Enum.Name = Name;
		}
		if (IsPunct(Peek(), ":"))
		{
			Next();
			std::vector<FToken> Type;
			while (!IsPunct(Peek(), "{") && Peek().Kind != ETok::End && !IsPunct(Peek(), ";"))
			{
				Type.push_back(Next());
			}
			// Stays empty when no type is given. GenerateCode then writes no forward declaration,
			// because an unscoped enumeration without a fixed type cannot have one.
			Enum.UnderlyingType = JoinTokens(Type, 0, Type.size());
		}
		Expect("{", "opening the enumeration");
		while (!IsPunct(Peek(), "}"))
		{
			if (Peek().Kind != ETok::Identifier)
			{
				throw FHeaderError(Peek().Line, "expected an enumerator, found '" + Peek().Text + "'");
			}
			FEnumEntryDecl Entry;
			Entry.Name = Next().Text;
			// Values are read over, not evaluated. The depth keeps a comma inside parentheses, as
			// in A = Mix(1, 2), from ending the entry.
			int Depth = 0;
			while (Peek().Kind != ETok::End && !(Depth == 0 && (IsPunct(Peek(), ",") || IsPunct(Peek(), "}"))))
			{
				if (IsIdent(Peek(), "UMETA"))
				{
					// ReadMarker consumes the whole UMETA(...), hence the continue without a
					// further step. The metadata of several UMETA on one entry adds up.
					FMarker Meta = ReadMarker(EMarker::EnumEntry);
					FResolvedSpecifiers Resolved = ResolveSpecifiers(Meta);
					Entry.Meta.insert(Entry.Meta.end(), Resolved.Meta.begin(), Resolved.Meta.end());
					continue;
				}
				const FToken& T = Next();
				Depth += IsPunct(T, "(") ? 1 : IsPunct(T, ")") ? -1 : 0;
			}
			// GenerateCode refers to an entry's metadata by its position in this list, so the
			// order of the enumerators has to be kept.
			Enum.Entries.push_back(std::move(Entry));
			if (IsPunct(Peek(), ","))
			{
				Next();
			}
		}
		Next(); // }
		if (Enum.bNamespaced)
		{
			// These two tokens belong to the namespace that was opened here. The semicolon behind
			// an ordinary enumeration is left to ParseScope.
			Expect(";", "after the enumeration");
			Expect("}", "closing the enumeration's namespace");
		}
		Enum.Marker = std::move(Marker);
		Out->Enums.push_back(std::move(Enum));
	}

	// Checks --------------------------------------------------------------------

	void LinkInterfaces(FHeader& Header)
	{
		// IInteractable pairs with a UINTERFACE class UInteractable, as both leave Interactable
		// once the first letter is gone. The U-side may stand anywhere in the header. The type is
		// added after the inner loop, since push_back can invalidate the iteration over
		// Header.Types.
		for (FTypeDecl& Type : Unmarked)
		{
			bool bPaired = false;
			for (const FTypeDecl& U : Header.Types)
			{
				if (U.Kind == ETypeKind::Interface && Type.Name.size() > 1 && Type.Name[0] == 'I' && U.Name.substr(1) == Type.Name.substr(1))
				{
					bPaired = true;
				}
			}
			if (!bPaired)
			{
				throw FHeaderError(Type.GeneratedBodyLine, "GENERATED_BODY() in " + Type.Name +
					", which has no UCLASS, USTRUCT or UINTERFACE marker");
			}
			if (!Type.Properties.empty())
			{
				throw FHeaderError(Type.Properties.front().Marker.Line, "interfaces cannot hold UPROPERTY members");
			}
			Header.Types.push_back(std::move(Type));
		}
		Unmarked.clear();
	}

	void CheckGeneratedInclude(const FHeader& Header)
	{
		// For Actor.h this is Actor.generated.h, and the include has to be written exactly so,
		// without a directory.
		const std::string Wanted = Header.Stem + ".generated.h";
		for (size_t I = 0; I < Includes.size(); ++I)
		{
			if (Includes[I].Path == Wanted)
			{
				// The generated header sets CURRENT_FILE_ID for this header. Another generated
				// header included after it would put its own value in place.
				if (I + 1 != Includes.size())
				{
					throw FHeaderError(Includes[I].Line, "#include \"" + Wanted + "\" must be the last include");
				}
				return;
			}
		}
		// The caller has made sure that there is at least one type or enumeration, so front() has
		// an element to return.
		const int Line = Header.Types.empty() ? Header.Enums.front().Marker.Line : Header.Types.front().Line;
		throw FHeaderError(Line, "a header with reflected types includes \"" + Wanted + "\" last");
	}
};
} // namespace

FHeader ParseHeader(const std::string& Path, const std::string& Text)
{
	// Each call has its own parser, so nothing carries over between headers. Errors from the lexer
	// already leave from this constructor.
	FParser Parser(Path, Text);
	return Parser.Run();
}
} // namespace NorvaHeaderTool
