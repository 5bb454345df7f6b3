#pragma once
// What the header tool reads from one header: the reflected types with their
// markers, and where each marker stood, so that errors can name the line.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace NorvaHeaderTool
{
/** A fault in a header: the build stops and names the file and line. */
struct FHeaderError : std::runtime_error
{
	FHeaderError(int InLine, const std::string& Message) : std::runtime_error(Message), Line(InLine) {}
	int Line;
};

/** One word of a marker: `EditAnywhere`, `Config=Game`, `DisplayName="Volume"`; meta=(...) pairs land in Meta. */
struct FSpecifier
{
	std::string Key;
	std::string Value; // unquoted
	bool bHasValue = false;
	std::vector<std::pair<std::string, std::string>> Meta;
	int Line = 0;
};

enum class EMarker
{
	Class,
	Interface,
	Struct,
	Enum,
	EnumEntry,
	Property,
	Function,
};

struct FMarker
{
	EMarker Kind = EMarker::Class;
	std::vector<FSpecifier> Specifiers;
	int Line = 0;
};

enum class EAccess
{
	Public,
	Protected,
	Private,
};

struct FPropertyDecl
{
	std::string Name;
	FMarker Marker;
};

struct FParamDecl
{
	std::string Type; // as written, without the default value
	std::string Name;
};

struct FFunctionDecl
{
	std::string Name;
	std::string ReturnType;
	std::vector<FParamDecl> Params;
	bool bConst = false;
	bool bStatic = false;
	EAccess Access = EAccess::Public;
	FMarker Marker;
};

enum class ETypeKind
{
	Class,
	Struct,
	Interface,       // the U-side, declared with UINTERFACE
	NativeInterface, // the I-side that follows it
};

struct FTypeDecl
{
	ETypeKind Kind = ETypeKind::Class;
	std::string Name;
	std::string Super; // the first base, empty when there is none
	std::vector<std::string> OtherBases;
	std::vector<std::string> Namespaces;
	FMarker Marker;
	int Line = 0;
	int GeneratedBodyLine = 0;
	std::vector<FPropertyDecl> Properties;
	std::vector<FFunctionDecl> Functions;
};

struct FEnumEntryDecl
{
	std::string Name;
	std::vector<std::pair<std::string, std::string>> Meta;
};

struct FEnumDecl
{
	std::string Name;            // EFoo, or EFoo for namespace EFoo { enum Type }
	std::string UnderlyingType;  // empty when not fixed
	bool bScoped = false;        // enum class
	bool bNamespaced = false;    // namespace EFoo { enum Type ... }
	std::vector<std::string> Namespaces;
	FMarker Marker;
	std::vector<FEnumEntryDecl> Entries;
};

struct FHeader
{
	std::string Path;
	std::string Stem; // file name without ".h"
	std::vector<FTypeDecl> Types;
	std::vector<FEnumDecl> Enums;
	bool HasReflectedTypes() const { return !Types.empty() || !Enums.empty(); }
};

/** Reads the markers of a header; throws FHeaderError for what it cannot place. */
FHeader ParseHeader(const std::string& Path, const std::string& Text);

/** What a set of specifiers means: flag names to or together, config name, metadata, event kind. */
struct FResolvedSpecifiers
{
	std::vector<std::string> Flags;
	std::string ConfigName;
	std::vector<std::pair<std::string, std::string>> Meta;
	enum class EEvent { None, Native, Implementable, Server } Event = EEvent::None;
	std::string ScriptOverrideOf;
};

/** Maps a marker's specifiers through the one specifier table; throws FHeaderError for unknown words. */
FResolvedSpecifiers ResolveSpecifiers(const FMarker& Marker);

struct FGeneratedFiles
{
	std::string Header; // Name.generated.h
	std::string Source; // Name.gen.cpp
};

/** The registration code for a parsed header of module ModuleName. */
FGeneratedFiles GenerateCode(const FHeader& Header, const std::string& ModuleName);
} // namespace NorvaHeaderTool
