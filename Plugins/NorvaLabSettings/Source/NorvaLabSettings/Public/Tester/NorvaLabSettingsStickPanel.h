#pragma once
// The settings product's panel in the showcase's input tester: the player's
// two stick jobs side by side, each with the stick that does it, a live view
// with the player's dead zones, curve and inversion, and how far the game
// sees the stick pushed after shaping. Without a controller a hint shows
// instead of the readouts. Display only; refreshed every frame.

#include "CoreMinimal.h"
#include "Input/NorvaSettingsInputModifiers.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabSettingsStickPanel.generated.h"

class UHorizontalBox;
class UNorvaSettingsStickView;
class USizeBox;
class UTextBlock;

UCLASS()
class UNorvaLabSettingsStickPanel : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** The readout number of a shaped stick length: whole percent (halves up) right-aligned in three characters. */
	static FString FormatReadout(float Length);

	/** Reads the player's settings and sticks and brings the columns up to date. */
	void Refresh();

	UHorizontalBox* GetSticksRow() const { return SticksRow; }
	const TArray<UTextBlock*>& GetJobTexts() const { return JobTexts; }
	const TArray<UTextBlock*>& GetStickTexts() const { return StickTexts; }
	const TArray<UNorvaSettingsStickView*>& GetViews() const { return Views; }
	const TArray<UHorizontalBox*>& GetReadouts() const { return Readouts; }
	const TArray<UTextBlock*>& GetReadoutPrefixes() const { return ReadoutPrefixes; }
	const TArray<UTextBlock*>& GetReadoutNumbers() const { return ReadoutNumbers; }
	const TArray<UTextBlock*>& GetReadoutSuffixes() const { return ReadoutSuffixes; }
	UTextBlock* GetNoControllerText() const { return NoControllerText; }

protected:
	void NativeConstruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

private:
	UPROPERTY(Transient, Instanced)
	TObjectPtr<UHorizontalBox> SticksRow;
	UPROPERTY(Transient, Instanced)
	TArray<USizeBox*> Columns;
	UPROPERTY(Transient, Instanced)
	TArray<UTextBlock*> JobTexts;
	UPROPERTY(Transient, Instanced)
	TArray<UTextBlock*> StickTexts;
	UPROPERTY(Transient, Instanced)
	TArray<UNorvaSettingsStickView*> Views;
	UPROPERTY(Transient, Instanced)
	TArray<UHorizontalBox*> Readouts;
	UPROPERTY(Transient, Instanced)
	TArray<UTextBlock*> ReadoutPrefixes;
	UPROPERTY(Transient, Instanced)
	TArray<UTextBlock*> ReadoutNumbers;
	UPROPERTY(Transient, Instanced)
	TArray<UTextBlock*> ReadoutSuffixes;
	UPROPERTY(Transient, Instanced)
	TObjectPtr<UTextBlock> NoControllerText;

	/** What each view was last given. */
	FNorvaSettingsStickShape LastShapes[2];
	bool LastInvertX[2] = {false, false};
	bool LastInvertY[2] = {false, false};
	bool bViewsPrimed = false;
	/** A stick moved since the panel was constructed: the panel stays live from then on. */
	bool bSeenStickInput = false;
};
