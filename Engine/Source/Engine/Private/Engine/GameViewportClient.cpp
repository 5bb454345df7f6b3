#include "Engine/GameViewportClient.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "Widgets/SConstraintCanvas.h"
#include "Widgets/SOverlay.h"

IMPLEMENT_CLASS(UGameViewportClient)
{
}

void UGameViewportClient::Init(FWorldContext& WorldContext, UGameInstance* OwningGameInstance, bool)
{
	GameInstance = OwningGameInstance;
	WorldContext.GameViewport = this;
}

UGameInstance* UGameViewportClient::GetGameInstance() const { return GameInstance.Get(); }

UWorld* UGameViewportClient::GetWorld() const
{
	UGameInstance* Owner = GameInstance.Get();
	return Owner ? Owner->GetWorld() : nullptr;
}

namespace
{
// Slate's side of the game viewport: raw events become key events of the client.
class FGameViewportSlateInput : public ISlateViewport
{
public:
	explicit FGameViewportSlateInput(UGameViewportClient* InClient) : Client(InClient) {}

	bool OnKeyDown(const FKeyEvent& Event) override
	{
		return Key(Event, Event.GetKey(), Event.IsRepeat() ? IE_Repeat : IE_Pressed);
	}
	bool OnKeyUp(const FKeyEvent& Event) override { return Key(Event, Event.GetKey(), IE_Released); }
	bool OnAnalogValueChanged(const FAnalogInputEvent& Event) override
	{
		UGameViewportClient* C = Client.Get();
		return C && C->InputKey(FInputKeyEventArgs(C->Viewport, Event.GetInputDeviceId(), Event.GetKey(), IE_Axis,
						Event.GetAnalogValue(), false, Event.GetUserIndex()));
	}
	bool OnMouseButtonDown(const FPointerEvent& Event) override { return Key(Event, Event.GetEffectingButton(), IE_Pressed); }
	bool OnMouseButtonUp(const FPointerEvent& Event) override { return Key(Event, Event.GetEffectingButton(), IE_Released); }
	bool OnMouseMove(const FPointerEvent& Event) override
	{
		UGameViewportClient* C = Client.Get();
		if (!C)
		{
			return false;
		}
		const FVector2D Delta = Event.GetCursorDelta();
		bool bHandled = C->InputKey(FInputKeyEventArgs(C->Viewport, Event.GetInputDeviceId(), EKeys::MouseX, IE_Axis,
			float(Delta.X), false, Event.GetUserIndex()));
		bHandled |= C->InputKey(FInputKeyEventArgs(C->Viewport, Event.GetInputDeviceId(), EKeys::MouseY, IE_Axis,
			float(-Delta.Y), false, Event.GetUserIndex()));
		return bHandled;
	}
	bool OnMouseWheel(const FPointerEvent& Event) override
	{
		UGameViewportClient* C = Client.Get();
		const float Delta = Event.GetWheelDelta();
		if (!C || Delta == 0.0f)
		{
			return false;
		}
		// A wheel step is a press and release of its step key, and a value of the wheel axis.
		const FKey Step = Delta > 0.0f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
		bool bHandled = Key(Event, Step, IE_Pressed);
		bHandled |= Key(Event, Step, IE_Released);
		bHandled |= C->InputKey(FInputKeyEventArgs(C->Viewport, Event.GetInputDeviceId(), EKeys::MouseWheelAxis, IE_Axis,
			Delta, false, Event.GetUserIndex()));
		return bHandled;
	}

private:
	bool Key(const FInputEvent& Event, const FKey& InKey, EInputEvent Type)
	{
		UGameViewportClient* C = Client.Get();
		return C && C->InputKey(FInputKeyEventArgs(C->Viewport, Event.GetInputDeviceId(), InKey, Type, 1.0f, false,
						Event.GetUserIndex()));
	}

	TWeakObjectPtr<UGameViewportClient> Client;
};
} // namespace

bool UGameViewportClient::InputKey(const FInputKeyEventArgs& EventArgs)
{
	UGameInstance* Owner = GameInstance.Get();
	if (!Owner || !EventArgs.Key.IsValid())
	{
		return false;
	}
	ULocalPlayer* Target = nullptr;
	if (EventArgs.Key.IsGamepadKey())
	{
		const FPlatformUserId User = IPlatformInputDeviceMapper::Get().GetUserForInputDevice(EventArgs.InputDevice);
		for (ULocalPlayer* Player : Owner->GetLocalPlayers())
		{
			if (Player && User.IsValid() && Player->GetPlatformUserId() == User)
			{
				Target = Player;
				break;
			}
		}
		// A pad of a platform user that plays here goes to that player; a pad of
		// no user, by its Slate user; a pad of another user drives nobody.
		if (!User.IsValid())
		{
			Target = Owner->FindLocalPlayerFromControllerId(int32(EventArgs.UserIndex));
		}
	}
	else
	{
		Target = Owner->GetFirstGamePlayer();
	}
	APlayerController* Controller = Target ? Target->PlayerController.Get() : nullptr;
	if (!Controller)
	{
		return false;
	}
	FInputKeyParams Params(EventArgs.Key, EventArgs.Event, EventArgs.Event == IE_Axis ? EventArgs.AmountDepressed : 1.0,
		false, EventArgs.InputDevice);
	return Controller->InputKey(Params);
}

bool UGameViewportClient::InputAxis(FViewport* InViewport, FInputDeviceId InputDevice, FKey Key, float Delta, float, int32, bool)
{
	return InputKey(FInputKeyEventArgs(InViewport, InputDevice, Key, IE_Axis, Delta));
}

void UGameViewportClient::RegisterSlateInput()
{
	if (!FSlateApplication::IsInitialized() || !Viewport)
	{
		return;
	}
	if (!SlateInput)
	{
		SlateInput = std::make_shared<FGameViewportSlateInput>(this);
	}
	if (FSlateApplication::Get().GetGameViewport() != SlateInput)
	{
		FSlateApplication::Get().RegisterGameViewport(SlateInput);
	}
}

void UGameViewportClient::BeginDestroy()
{
	if (SlateInput && FSlateApplication::IsInitialized() && FSlateApplication::Get().GetGameViewport() == SlateInput)
	{
		FSlateApplication::Get().UnregisterGameViewport();
	}
	SlateInput.reset();
	if (Window && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().RequestDestroyWindow(TSharedRef<SWindow>(Window));
	}
	Window.reset();
	ViewportOverlay.reset();
	PlayerCanvas.reset();
	PlayerLayers.clear();
	Viewport = nullptr;
	OwnedViewport.reset();
	Super::BeginDestroy();
}

void UGameViewportClient::NotifyPlayerAdded(int32, ULocalPlayer*) {}
void UGameViewportClient::NotifyPlayerRemoved(int32, ULocalPlayer*) {}

void UGameViewportClient::GetViewportSize(FVector2D& OutViewportSize) const
{
	OutViewportSize = Viewport ? FVector2D(Viewport->GetSizeXY()) : FVector2D(0.0, 0.0);
}

void UGameViewportClient::SetViewportSize(const FVector2D& InViewportSize)
{
	if (Viewport)
	{
		Viewport->SetSizeXY(FIntPoint(int32(InViewportSize.X + 0.5), int32(InViewportSize.Y + 0.5)));
	}
}

void UGameViewportClient::SetViewport(TUniquePtr<FViewport> InViewport)
{
	OwnedViewport = std::move(InViewport);
	Viewport = OwnedViewport.get();
	MakeSlateWindow();
	RegisterSlateInput();
}

void UGameViewportClient::MakeSlateWindow()
{
	if (Window || !Viewport || !FSlateApplication::IsInitialized())
	{
		return;
	}
	Window = SNew(SWindow).ClientSize(FVector2D(Viewport->GetSizeXY()))[SNew(SOverlay)
		+ SOverlay::Slot()[SAssignNew(PlayerCanvas, SConstraintCanvas)]
		+ SOverlay::Slot()[SAssignNew(ViewportOverlay, SOverlay)]];
	FSlateApplication::Get().AddWindow(TSharedRef<SWindow>(Window));
}

void UGameViewportClient::AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder)
{
	MakeSlateWindow();
	if (ViewportOverlay)
	{
		ViewportOverlay->AddSlot(ZOrder)[ViewportContent];
	}
}

void UGameViewportClient::RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent)
{
	if (ViewportOverlay)
	{
		ViewportOverlay->RemoveSlot(ViewportContent);
	}
}

TSharedPtr<SOverlay> UGameViewportClient::FindOrAddPlayerLayer(ULocalPlayer* Player)
{
	MakeSlateWindow();
	if (!Player || !PlayerCanvas)
	{
		return nullptr;
	}
	for (const auto& [Weak, Layer] : PlayerLayers)
	{
		if (Weak.Get() == Player)
		{
			return Layer;
		}
	}
	TSharedPtr<SOverlay> Layer;
	SConstraintCanvas::FSlot& Slot = PlayerCanvas->AddSlot();
	Slot.SetAnchors(FAnchors(0, 0, 1, 1));
	Slot.SetOffset(FMargin(0.f));
	Slot.AttachWidget(SAssignNew(Layer, SOverlay));
	PlayerLayers.emplace_back(Player, Layer);
	UpdateSlateWindow();
	return Layer;
}

bool UGameViewportClient::AddViewportWidgetForPlayer(ULocalPlayer* Player, const TSharedRef<SWidget>& ViewportContent, const int32 ZOrder)
{
	const TSharedPtr<SOverlay> Layer = FindOrAddPlayerLayer(Player);
	if (!Layer)
	{
		return false;
	}
	Layer->AddSlot(ZOrder)[ViewportContent];
	return true;
}

bool UGameViewportClient::RemoveViewportWidgetForPlayer(ULocalPlayer* Player, const TSharedRef<SWidget>& ViewportContent)
{
	for (const auto& [Weak, Layer] : PlayerLayers)
	{
		if (Weak.Get() == Player)
		{
			return Layer->RemoveSlot(ViewportContent);
		}
	}
	return false;
}

void UGameViewportClient::RemoveAllViewportWidgets()
{
	if (ViewportOverlay)
	{
		ViewportOverlay->ClearChildren();
	}
	for (const auto& [Weak, Layer] : PlayerLayers)
	{
		Layer->ClearChildren();
	}
}

void UGameViewportClient::UpdateSlateWindow()
{
	if (!Window || !Viewport)
	{
		return;
	}
	Window->Resize(FVector2D(Viewport->GetSizeXY()));
	// Split screen: one player has the view, two share it top and bottom, more take quarters.
	std::erase_if(PlayerLayers, [this](const auto& Entry) {
		if (Entry.first.IsValid())
		{
			return false;
		}
		PlayerCanvas->RemoveSlot(TSharedRef<SWidget>(Entry.second));
		return true;
	});
	UGameInstance* Owner = GameInstance.Get();
	const int32 Count = Owner ? FMath::Max(1, Owner->GetNumLocalPlayers()) : 1;
	for (int32 I = 0; I < PlayerCanvas->NumSlots(); ++I)
	{
		const TSharedRef<SWidget> LayerWidget = PlayerCanvas->GetChildren()->GetChildAt(I);
		int32 Index = 0;
		for (const auto& [Weak, Layer] : PlayerLayers)
		{
			if (Layer == LayerWidget)
			{
				Index = Weak->GetLocalPlayerIndex();
			}
		}
		FAnchors Anchors(0, 0, 1, 1);
		if (Count == 2)
		{
			Anchors = FAnchors(0, Index == 0 ? 0.f : 0.5f, 1, Index == 0 ? 0.5f : 1.f);
		}
		else if (Count > 2)
		{
			const float X = float(Index % 2) * 0.5f, Y = float(Index / 2 % 2) * 0.5f;
			Anchors = FAnchors(X, Y, X + 0.5f, Y + 0.5f);
		}
		SConstraintCanvas::FSlot& Slot = PlayerCanvas->GetSlot(I);
		if (!(Slot.AnchorsValue == Anchors))
		{
			Slot.SetAnchors(Anchors);
		}
	}
}
