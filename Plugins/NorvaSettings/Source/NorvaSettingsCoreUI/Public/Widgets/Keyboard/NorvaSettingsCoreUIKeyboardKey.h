#pragma once
// One key of the on-screen keyboard: a character key types its character,
// a function key (Space, Delete, Clear, Done, Shift) does its job; both are
// focusable and clickable and move between keys through the keyboard.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsCoreUIKeyboardKey.generated.h"

class UBorder;
class UNorvaSettingsCoreUIFocusFrame;
class UNorvaSettingsCoreUIGlyph;
class UNorvaSettingsCoreUIKeyboardKey;
class USizeBox;
class UTextBlock;

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIKeyboardKeyKind : uint8
{
	Character = 0,
	Space = 1,
	Delete = 2,
	Clear = 3,
	Done = 4,
	Shift = 5,
};

DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUIOnKeyboardKey, UNorvaSettingsCoreUIKeyboardKey*);

UCLASS()
class UNorvaSettingsCoreUIKeyboardKey : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIKeyboardKey();

	void Setup(ENorvaSettingsCoreUIKeyboardKeyKind InKind, const FString& InCharacter, const FText& InLabel, const FKey& InGlyphKey);
	void SetKeySize(float InWidth, float InHeight);
	void SetCharacter(const FString& InCharacter);
	void SetActive(bool bInActive);
	/** The press animation (with motion on), then OnKeyActivated. */
	void Activate();

	void DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const override;
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	/** The fill follows the pointer. */
	void OnHoverChanged(bool /*bInHovered*/) override { RefreshTheme(); }
	void HandleClicked() override { Activate(); }

	UPROPERTY(BlueprintReadOnly) TObjectPtr<UBorder> Background;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIFocusFrame> FocusFrame;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UTextBlock> LabelText;
	/** The gamepad hint of a function key, shown as the key's short name. */
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIGlyph> Glyph;

	ENorvaSettingsCoreUIKeyboardKeyKind Kind = ENorvaSettingsCoreUIKeyboardKeyKind::Character;
	/** The row text as the row set gives it. */
	FString BaseCharacter;
	/** What the key shows and types. */
	FString Character;
	FText Label;
	FKey GlyphKey;
	float KeyWidth = 64.f;
	float KeyHeight = 56.f;
	bool bActive = false;
	bool bFocused = false;
	TFunction<UNorvaSettingsCoreUIKeyboardKey*(UNorvaSettingsCoreUIKeyboardKey*, EUINavigation)> NeighbourFinder;
	FNorvaSettingsCoreUIOnKeyboardKey OnKeyActivated;
	FNorvaSettingsCoreUIOnKeyboardKey OnKeyFocused;

protected:
	void NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent) override;
	void NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent) override;
	FNavigationReply NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
		const FNavigationReply& InDefaultReply) override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
	FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;

private:
	UPROPERTY(Transient) TObjectPtr<USizeBox> SizeBox;
};
