#pragma once
// The base of the module's panel-shaped screens: a scrim over the screen
// below and one rounded panel with a title, an optional message and a body
// the subclass adds. It sizes the panel for the screen's area, centres it
// between the screen's centre and the content of the screen below, plays
// the enter animation and speaks the panel as a dialog. Game thread.

#include "CoreMinimal.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "NorvaSettingsPanelScreen.generated.h"

class UBorder;
class UScrollBox;
class USizeBox;
class UTextBlock;
class UVerticalBox;

UCLASS(Abstract)
class UNorvaSettingsPanelScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	UNorvaSettingsPanelScreen();

	/** The width of a wide panel before density. */
	static constexpr float WidePanelWidth = 720.f;

	/** Stores both texts and shows them. */
	void SetTexts(const FText& InTitle, const FText& InMessage);
	/** The title, and the message (collapsed while empty). */
	void RefreshTexts();
	/** The panel's width in the screen's current area. */
	float GetPanelWidthForArea() const;
	/** The area is too small for the normal margins: below 700 x 440. */
	bool IsCompactArea() const;

	virtual bool UsesWidePanel() const { return false; }
	/** The preferred width in slate units: 720 when wide, else the theme's dialog width (both times density). */
	virtual float GetPanelWidth(const FNorvaSettingsCoreUIThemeView& View) const;
	virtual bool UsesPanelScroll() const { return false; }
	/** Adds the subclass's widgets after the title and the message. */
	virtual void BuildPanelBody(UVerticalBox* /*InColumn*/) {}

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	FText GetScreenTitle() const override;
	void PlayEnterAnimation() override;
	void OnAreaChanged() override;

	UPROPERTY(BlueprintReadOnly) TObjectPtr<UBorder> Backdrop;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UBorder> Panel;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UTextBlock> TitleText;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UTextBlock> MessageText;
	UPROPERTY(Transient) TObjectPtr<UVerticalBox> Column;
	UPROPERTY(Transient) TObjectPtr<USizeBox> PanelBox;
	UPROPERTY(Transient) TObjectPtr<UScrollBox> PanelScroll;

	FText Title;
	FText Message;
};
