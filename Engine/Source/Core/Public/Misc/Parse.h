#pragma once
// Command-line style parsing, as the engine's FParse. Streams are
// null-terminated text (a null stream finds nothing).

#include "CoreTypes.h"
#include "Containers/Aliases.h"

struct FParse
{
	/**
	 * True when the stream holds the switch as a whole token: -Param or /Param,
	 * ignoring case, followed by a blank or the end ("-FooBar" is not "-Foo",
	 * nor is "-Foo=1"). Quoted text is not searched.
	 */
	static bool Param(const TCHAR* Stream, const TCHAR* Param);

	/**
	 * Finds Match (e.g. "Frames=") ignoring case where it starts a word (at the
	 * start, or after a character that is not a letter, digit or '_'), outside
	 * quotes, and reads the text after it: a quoted value up to its closing
	 * quote (quotes removed), else up to a blank, and, when
	 * bShouldStopOnSeparator, up to ',' or ')'. The first match wins.
	 */
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true);
	/** Numbers read as the engine's Atoi/Atof: the leading number of the text, 0 when there is none. */
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int64& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, double& Value);
	/** As Bool. */
	static bool Value(const TCHAR* Stream, const TCHAR* Match, bool& Value);
	/** Reads Match's value as a bool: True/Yes/On, False/No/Off (any case), else a non-zero number. */
	static bool Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff);

	/**
	 * Reads the next token and moves Str past it: blanks skipped; a token
	 * starting with a quote runs to the closing quote (quotes removed; with
	 * bUseEscape a backslash takes the next character literally), otherwise
	 * to the next blank outside quotes (quotes kept). False at the end.
	 */
	static bool Token(const TCHAR*& Str, FString& Result, bool bUseEscape);
	static FString Token(const TCHAR*& Str, bool bUseEscape);

	/** The engine's text-to-bool rule used above. */
	static bool ToBool(std::string_view Text);
};
