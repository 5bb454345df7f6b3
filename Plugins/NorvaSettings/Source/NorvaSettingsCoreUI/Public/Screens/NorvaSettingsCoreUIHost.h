#pragma once
// One player's host widget: a layer for screens with a transparent input
// blocker under them, and the toasts above. Host adapters put the host where it belongs: into the
// game viewport (the player's layer, the whole viewport, or above the game's
// own widgets), inside a Common UI activatable widget, or into a panel.
// Game thread.

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsCoreUIHost.generated.h"

class SNorvaSettingsCoreUIFocusScope;
class UBorder;
class ULocalPlayer;
class UNorvaSettingsCoreUINarrationSubsystem;
class UNorvaSettingsCoreUIScreen;
class UNorvaSettingsCoreUIStackSubsystem;
class UNorvaSettingsCoreUIToastLayer;
class UOverlay;
class UPanelWidget;
class UUserWidget;
struct FNorvaSettingsCoreUIScreenPartRect;

UCLASS()
class UNorvaSettingsCoreUIHost : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Takes the screen out of the screen layer when it lies there. */
	void RemoveScreen(UNorvaSettingsCoreUIScreen* Screen);
	/** The part rectangles of every drawn screen, in child order. */
	void CollectScreenRects(TArray<FNorvaSettingsCoreUIScreenPartRect>& OutRects) const;
	UOverlay* GetScreenLayer() const { return ScreenLayer; }
	UBorder* GetInputBlocker() const { return InputBlocker; }
	UNorvaSettingsCoreUIToastLayer* GetToastLayer() const { return ToastLayer; }
	/** Whether the platform's accessibility tree may see the host's widgets. */
	bool AreChildrenAccessible() const;

	TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem> Stack;
	/** A Menu screen is drawn: keys and analog input stop here. */
	bool bBlocking = false;
	bool bAboveGame = false;
	/** Fired when the host destructs (for example with its world). */
	TMulticastDelegate<void()> OnHostDestructed;

	void BuildDefaultWidgetTree() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UOverlay> ScreenLayer;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UBorder> InputBlocker;
	/** Above the screens. */
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIToastLayer> ToastLayer;

	TSharedRef<SWidget> RebuildWidget() override;
	void NativeConstruct() override;
	void NativeDestruct() override;
	FReply NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent) override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
	FReply NativeOnAnalogValueChanged(const FGeometry& InGeometry, const FAnalogInputEvent& InAnalogEvent) override;

private:
	void RefreshAccessibility();
	void StopListeningToNarration();

	TSharedPtr<SNorvaSettingsCoreUIFocusScope> FocusScope;
	TWeakObjectPtr<UNorvaSettingsCoreUINarrationSubsystem> Narration;
	FDelegateHandle NarrationHandle;
	bool bScreenReader = false;
};

/** Where a player's host lives. */
class FNorvaSettingsCoreUIHostAdapter
{
public:
	virtual ~FNorvaSettingsCoreUIHostAdapter() = default;
	/** Puts the host where it belongs; true when it is placed. */
	virtual bool AddHost(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer) = 0;
	virtual void RemoveHost(UNorvaSettingsCoreUIHost* Host) = 0;
	virtual bool IsHostShown(const UNorvaSettingsCoreUIHost* Host) const = 0;
	/** The area the screens get, in Slate units; zero when it cannot be measured. */
	virtual FVector2D GetAreaSize(const UNorvaSettingsCoreUIHost* Host, const ULocalPlayer* LocalPlayer) const = 0;
	/** Re-places the host after the viewport or the split screen changed. */
	virtual void UpdatePlacement(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer) = 0;
	virtual UPanelWidget* GetHostPanel() const = 0;
};

/** Into the game viewport: the player's layer, the whole viewport, or above the game's widgets. */
class FNorvaSettingsCoreUIViewportHostAdapter : public FNorvaSettingsCoreUIHostAdapter
{
public:
	bool AddHost(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer) override;
	void RemoveHost(UNorvaSettingsCoreUIHost* Host) override;
	bool IsHostShown(const UNorvaSettingsCoreUIHost* Host) const override;
	FVector2D GetAreaSize(const UNorvaSettingsCoreUIHost* Host, const ULocalPlayer* LocalPlayer) const override;
	void UpdatePlacement(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer) override;
	UPanelWidget* GetHostPanel() const override { return nullptr; }
};

/** Inside a Common UI activatable widget that the adapter puts on the viewport. */
class FNorvaSettingsCoreUICommonUIHostAdapter : public FNorvaSettingsCoreUIHostAdapter
{
public:
	bool AddHost(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer) override;
	void RemoveHost(UNorvaSettingsCoreUIHost* Host) override;
	bool IsHostShown(const UNorvaSettingsCoreUIHost* Host) const override;
	FVector2D GetAreaSize(const UNorvaSettingsCoreUIHost* Host, const ULocalPlayer* LocalPlayer) const override;
	void UpdatePlacement(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer) override;
	UPanelWidget* GetHostPanel() const override { return nullptr; }
	UUserWidget* GetContainer() const { return Container.Get(); }

private:
	/** Kept alive while held: the viewport alone does not own it. */
	TStrongObjectPtr<UUserWidget> Container;
	TWeakObjectPtr<UNorvaSettingsCoreUIHost> PlacedHost;
};

/** Into one panel that a game names. */
class FNorvaSettingsCoreUIPanelHostAdapter : public FNorvaSettingsCoreUIHostAdapter
{
public:
	explicit FNorvaSettingsCoreUIPanelHostAdapter(UPanelWidget* InPanel) : Panel(InPanel) {}
	bool AddHost(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer) override;
	void RemoveHost(UNorvaSettingsCoreUIHost* Host) override;
	bool IsHostShown(const UNorvaSettingsCoreUIHost* Host) const override;
	FVector2D GetAreaSize(const UNorvaSettingsCoreUIHost* Host, const ULocalPlayer* LocalPlayer) const override;
	void UpdatePlacement(UNorvaSettingsCoreUIHost*, ULocalPlayer*) override {}
	UPanelWidget* GetHostPanel() const override { return Panel.Get(); }

private:
	TWeakObjectPtr<UPanelWidget> Panel;
};
