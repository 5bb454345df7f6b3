#pragma once
// The built-in library: the collection a game gets when it names none of its
// own, or when the one it names cannot be loaded. It is built in code, a new
// collection on every call, owned by the caller's outer.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UNorvaSettingsCollection;

class FNorvaSettingsDefaultLibrary
{
public:
	/**
	 * A new collection in Outer (the transient package when null), named Name
	 * or, when None, by a name made unique from "NorvaSettingsDefaultLibrary",
	 * holding the built-in categories Display, Graphics, Picture, Audio,
	 * Language, Controls, Camera, Accessibility and Gameplay with their native
	 * tags and icons. Never null.
	 */
	static UNorvaSettingsCollection* BuildCollection(UObject* Outer = nullptr, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags);
};
