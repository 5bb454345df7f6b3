#pragma once
// The row of the Marker Colour setting: a choice row of the game's own that
// shows a swatch of the chosen colour beside the value.

#include "CoreMinimal.h"
#include "Rows/NorvaSettingsKindRows.h"
#include "NorvaLabSettingsSwatchRow.generated.h"

class UBorder;
class USizeBox;

UCLASS()
class UNorvaLabSettingsSwatchRow : public UNorvaSettingsChoiceRow
{
	GENERATED_BODY()

public:
	UWidget* BuildValueWidget() override;
	void RefreshValue() override;
	void RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View) override;

	/** The colour the swatch shows; opaque black until a value is shown. */
	const FLinearColor& GetSwatchColour() const { return SwatchColour; }
	USizeBox* GetSwatchBox() const { return SwatchBox; }

protected:
	UPROPERTY(BlueprintReadOnly, Instanced)
	TObjectPtr<UBorder> Swatch;

private:
	UPROPERTY(Transient, Instanced)
	TObjectPtr<USizeBox> SwatchBox;

	FLinearColor SwatchColour = FLinearColor(0.f, 0.f, 0.f, 1.f);
};
