// The demo's welcome panel, drawn with the theme in force: the backdrop
// behind it, the panel in the surface role, the title and text in the text
// roles and a bar in the accent. Every theme change (norva.ui.theme,
// norva.ui.contrast, ...) restyles it; demo.theme prints what it shows. It
// gives way to the player's screens and to the showcase's start note, step
// card and input tester, which use the same corner.

#include "DemoWelcomePanel.h"

#include "DemoTerminal.h"
#include "HAL/IConsoleManager.h"

#include "Dock/NorvaLabDock.h"
#include "Dock/NorvaLabDockSubsystem.h"
#include "Engine/LocalPlayer.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"

#include "Theme/NorvaSettingsCoreUIThemeLibrary.h"
#include "Theme/NorvaSettingsCoreUIThemePresets.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

class SDemoWelcomePanel : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SDemoWelcomePanel) {}
	SLATE_ARGUMENT(bool, OverLevel)
	SLATE_ARGUMENT(TWeakObjectPtr<ULocalPlayer>, Player)
	SLATE_END_ARGS()

	~SDemoWelcomePanel() override { ThemeBinding.Unbind(); }

	/** The theme line and the colours of the surface, text and accent roles as the panel last applied them. */
	FString Describe() const
	{
		return FString::Printf("the welcome panel shows \"%s\" (surface %s, text %s, accent %s)", *ShownLine.ToString(), *FString(ShownSurface.ToHex()),
			*FString(ShownText.ToHex()), *FString(ShownAccent.ToHex()));
	}

	void Construct(const FArguments& InArgs)
	{
		bOverLevel = InArgs._OverLevel;
		// The showcase's menus and panels lay their own titles where the panel sits, and over any other
		// screen (Settings) the toasts and the setting showcase's change card take the free part of the view,
		// this corner among it.
		SetVisibility(TAttribute<EVisibility>::CreateLambda([Player = InArgs._Player]() {
			const UNorvaSettingsCoreUIStackSubsystem* Stack = Player.IsValid() ? UNorvaSettingsCoreUIStackSubsystem::Get(Player.Get()) : nullptr;
			const bool bScreen = Stack && Stack->GetTopScreen();
			// In play the start note of a first start, the tour's step card and the input tester sit in the same corner.
			const UNorvaLabDockSubsystem* Docks = Player.IsValid() ? UNorvaLabDockSubsystem::Get(Player.Get()) : nullptr;
			const bool bStartNote = Docks && Docks->DockWidget && Docks->DockWidget->bStartNoteShown;
			const bool bDockCorner = Docks && (Docks->Layout.bShowStepCard || Docks->bShowTester);
			return bScreen || bStartNote || bDockCorner ? EVisibility::Collapsed : EVisibility::Visible;
		}));
		ChildSlot.AttachWidget(SAssignNew(Backdrop, SBorder).HAlign(HAlign_Left).VAlign(VAlign_Top)[
			SAssignNew(Panel, SBorder)[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Title, STextBlock)]
				+ SVerticalBox::Slot().AutoHeight()[SAssignNew(AccentBox, SBox)[SAssignNew(AccentBar, SBorder)]]
				+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Body, STextBlock)]
				+ SVerticalBox::Slot().AutoHeight()[SAssignNew(ThemeLine, STextBlock)]]]);
		ThemeBinding.Bind([this] { ApplyTheme(); });
		ApplyTheme();
	}

private:
	/** A text block in a text role and a colour role, in the role's letter case. */
	static void StyleText(STextBlock& Block, const FNorvaSettingsCoreUIThemeView& View, ETextRole Role, ERole Color, const FText& Text)
	{
		Block.SetFont(View.GetFont(Role));
		Block.SetColorAndOpacity(View.GetColor(Color));
		Block.SetText(View.GetTextStyle(Role).Case == ENorvaSettingsCoreUITextCase::Upper ? Text.ToUpper() : Text);
	}

	void ApplyTheme()
	{
		ThemeBinding.MarkCurrent();
		const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView();
		const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
		const float D = View.DensityScale;

		// The backdrop stands for the game's picture where there is none.
		const FSlateColorBrush BackdropFill(bOverLevel ? FLinearColor::Transparent : View.GetColor(ERole::Backdrop));
		Backdrop->SetBorderImage(&BackdropFill);
		Backdrop->SetPadding(FMargin(Sizes.Space8 * D));
		const FSlateBrush Surface =
			UNorvaSettingsCoreUIThemeLibrary::MakeSurfaceBrush(ERole::Surface, ENorvaSettingsCoreUIRadius::Large, true);
		Panel->SetBorderImage(&Surface);
		Panel->SetPadding(FMargin(Sizes.Space6 * D, Sizes.Space5 * D));

		StyleText(*Title, View, ETextRole::Title, ERole::Text, NSLOCTEXT("NorvaSettingsDemo", "Title", "Norva Settings Demo"));
		// A bar Space1 high with Space2 above and below: the box's padding is inside its height.
		AccentBox->SetWidthOverride(Sizes.Space9 * 1.25f * D);
		AccentBox->SetHeightOverride((Sizes.Space1 + 2.f * Sizes.Space2) * D);
		AccentBox->SetPadding(FMargin(0.f, Sizes.Space2 * D));
		const FSlateBrush Accent = NorvaSettingsCoreUI::MakePillBrush(View.GetColor(ERole::Accent), FLinearColor::Transparent, 0.f);
		AccentBar->SetBorderImage(&Accent);
		StyleText(*Body, View, ETextRole::Body, ERole::TextMuted,
			NSLOCTEXT("NorvaSettingsDemo", "Running", "The engine layer is running; type help in the console."));

		const FText Preset = NorvaSettingsCoreUI::GetPresetDisplayName(View.Theme->SourcePreset);
		const FText Line = View.bHighContrast
			? FText::Format(NSLOCTEXT("NorvaSettingsDemo", "ThemeHighContrast", "Theme: {0}, high contrast"), Preset)
			: FText::Format(NSLOCTEXT("NorvaSettingsDemo", "Theme", "Theme: {0}"), Preset);
		StyleText(*ThemeLine, View, ETextRole::Caption, ERole::Accent, Line);
		ThemeLine->SetMargin(FMargin(0.f, Sizes.Space3 * D, 0.f, 0.f));

		ShownLine = Line;
		ShownSurface = View.GetColor(ERole::Surface).ToFColorSRGB();
		ShownText = View.GetColor(ERole::Text).ToFColorSRGB();
		ShownAccent = View.GetColor(ERole::Accent).ToFColorSRGB();
	}

	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
	bool bOverLevel = false;
	TSharedPtr<SBorder> Backdrop;
	TSharedPtr<SBorder> Panel;
	TSharedPtr<SBox> AccentBox;
	TSharedPtr<SBorder> AccentBar;
	TSharedPtr<STextBlock> Title;
	TSharedPtr<STextBlock> Body;
	TSharedPtr<STextBlock> ThemeLine;
	FText ShownLine;
	FColor ShownSurface, ShownText, ShownAccent;
};

TWeakPtr<SDemoWelcomePanel> ShownPanel;

FAutoConsoleCommand ThemeCommand(TEXT("demo.theme"), TEXT("Prints the theme the welcome panel is drawn in."),
	FConsoleCommandDelegate::CreateLambda([] {
		const TSharedPtr<SDemoWelcomePanel> Panel = ShownPanel.Pin();
		NorvaDemo::GetTerminal().PrintLine(Panel ? "demo.theme: " + Panel->Describe() : FString("demo.theme: no welcome panel is shown"));
	}));
} // namespace

TSharedRef<SWidget> NorvaDemo::MakeWelcomePanel(bool bOverLevel, ULocalPlayer* Player)
{
	const TSharedRef<SDemoWelcomePanel> Panel = SNew(SDemoWelcomePanel).OverLevel(bOverLevel).Player(Player);
	ShownPanel = Panel;
	return Panel;
}

bool NorvaDemo::IsWelcomePanelShown()
{
	const TSharedPtr<SDemoWelcomePanel> Panel = ShownPanel.Pin();
	return Panel && Panel->GetVisibility().IsVisible();
}
