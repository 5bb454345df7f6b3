#pragma once
// The engine's show flags: what a view draws (post processing, bloom,
// vignette, fog ...), one bit per flag, found by index or by name. A game
// view starts with the game's defaults (debug views off).

#include "CoreMinimal.h"

enum EShowFlagInitMode
{
	ESFIM_Game,
	ESFIM_Editor,
	ESFIM_All0,
};

class FEngineShowFlags
{
public:
	explicit FEngineShowFlags(EShowFlagInitMode InitMode = ESFIM_Game);

	/** The flag's index for its name (ignoring case); INDEX_NONE when the engine has no such flag. */
	static int32 FindIndexByName(const TCHAR* Name, const TCHAR* CommaSeparatedNames = nullptr);
	/** The flag's name; empty for an index out of range. */
	static FString FindNameByIndex(uint32 InIndex);
	static uint32 GetNumFlags();

	/** An index out of range changes nothing. */
	void SetSingleFlag(uint32 Index, bool bSet);
	/** False for an index out of range. */
	bool GetSingleFlag(uint32 Index) const;

	bool operator==(const FEngineShowFlags& Other) const { return Bits == Other.Bits; }

private:
	TArray<uint8> Bits;
};
