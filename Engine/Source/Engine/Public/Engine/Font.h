#pragma once
// The engine's font asset: a font family (a composite font of named
// typefaces, sub-fonts and a fallback) that text draws with when a font info
// names it as its font object.

#include "CoreMinimal.h"
#include "Fonts/CompositeFont.h"
#include "Fonts/FontProviderInterface.h"
#include "UObject/Object.h"
#include "Font.generated.h"

UCLASS()
class UFont : public UObject, public IFontProviderInterface
{
	GENERATED_BODY()

public:
	/** The family; an empty one draws in the default UI font. */
	FCompositeFont CompositeFont;

	const FCompositeFont* GetCompositeFont() const override { return &CompositeFont; }
};
