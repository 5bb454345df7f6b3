#pragma once
// What a font object (the engine's font asset) gives Slate: its family.

struct FCompositeFont;

class IFontProviderInterface
{
public:
	virtual ~IFontProviderInterface() = default;
	/** The family; null when the object holds none. */
	virtual const FCompositeFont* GetCompositeFont() const = 0;
};
