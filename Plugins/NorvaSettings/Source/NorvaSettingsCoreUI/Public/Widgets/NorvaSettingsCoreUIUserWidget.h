#pragma once
// The base of every themed user widget: a default tree built in code when
// the class has no designed one, one place where the theme is applied
// (ApplyTheme, again on every theme change and state change), the owning
// player with its input method and gamepad family (a theme preview may
// stand in for them), pointer state (a click is a left press and release
// inside, with the mouse captured in between), how focus arrived, theme
// sounds and focus moves for the owning player. Game thread.

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "Narration/NorvaSettingsCoreUINarrationItem.h"
#include "NorvaSettingsCoreInputMethod.h"
#include "NorvaSettingsCoreSettings.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "NorvaSettingsCoreUIUserWidget.generated.h"

UCLASS(Abstract)
class UNorvaSettingsCoreUIUserWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIUserWidget();

	/** What narration says for this widget: its "NameText" (else "TitleText") and "ValueText" blocks, else its accessible text. */
	virtual void DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const;
	/** Builds the tree in code; runs only when the class has no designed tree. */
	virtual void BuildDefaultWidgetTree() {}
	/** Pushes colours, fonts, sizes and states into the tree. */
	virtual void ApplyTheme(const FNorvaSettingsCoreUIThemeView& /*View*/) {}
	/** The theme preview's input method or gamepad family changed; read GetInputMethod. */
	virtual void OnInputMethodChanged() {}
	/** The theme changed (or the widget's look must be brought up to date): refreshes the theme. */
	virtual void OnThemeChanged() { RefreshTheme(); }
	/** A left click was released inside this pressed, clickable widget. */
	virtual void HandleClicked() {}
	virtual void OnHoverChanged(bool /*bInHovered*/) {}

	/** Applies the theme view of now, and inside a theme preview follows its input method and family. */
	void RefreshTheme();
	/** The theme view this widget is drawn with (a preview around it wins). */
	FNorvaSettingsCoreUIThemeView GetThemeView() const;
	/** The owning player's input method: the preview's inside one; KeyboardMouse without a player or its tracking. */
	ENorvaSettingsCoreInputMethod GetInputMethod() const;
	/** The owning player's gamepad family: the preview's inside one; Generic without a player or its tracking. */
	ENorvaSettingsCoreGamepadFamily GetGamepadFamily() const;
	bool IsUsingGamepad() const { return GetInputMethod() == ENorvaSettingsCoreInputMethod::Gamepad; }
	bool IsUsingTouch() const { return GetInputMethod() == ENorvaSettingsCoreInputMethod::Touch; }
	/**
	 * Gives the owning player's Slate user focus to Target (this widget when null) with the cause;
	 * nothing inside a preview that is not interactive or before the widget is on screen.
	 */
	void FocusForPlayer(UWidget* Target = nullptr, EFocusCause Cause = EFocusCause::SetDirectly);
	/** Plays the theme's sound of the role for the owning player. */
	void PlayThemeSound(ENorvaSettingsCoreUISoundRole Role);
	/** The Slate user index for focus and sounds; negative values count as 0. */
	void SetOwningPlayerIndex(int32 InPlayerIndex);

	/**
	 * Whether a pointer move over the widget moves focus to it: the pointer really moved, by mouse,
	 * the theme lets hover move focus, and the player uses neither a gamepad nor touch.
	 */
	static bool ShouldHoverMoveFocus(const UNorvaSettingsCoreUIUserWidget* Widget, const FPointerEvent& PointerEvent);

	bool Initialize() override;

	/** The theme subscription and the generation last applied. */
	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
	int32 OwningPlayerIndex = 0;
	/** The preview's input method and family last passed to OnInputMethodChanged. */
	ENorvaSettingsCoreInputMethod CachedInputMethod = ENorvaSettingsCoreInputMethod::KeyboardMouse;
	ENorvaSettingsCoreGamepadFamily CachedGamepadFamily = ENorvaSettingsCoreGamepadFamily::Generic;
	bool bInputCacheValid = false;
	/** The tree was built by BuildDefaultWidgetTree. */
	bool bTreeBuilt = false;
	/** The left mouse button presses and clicks the widget (clickable controls set it). */
	bool bClickable = false;
	bool bPressed = false;
	bool bHovered = false;
	/** The screen's current item: shown with its focus look; restyled through OnThemeChanged. */
	bool bHighlighted = false;
	/** The last time focus entered the widget's path it came by mouse or navigation, and by mouse. */
	bool bFocusedByUser = false;
	bool bFocusedByMouse = false;

protected:
	void NativePreConstruct() override;
	void NativeConstruct() override;
	void NativeDestruct() override;
	void NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent) override;
	FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	void NativeOnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;
	void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;
};
