#pragma once
// The Slate application: the one object that receives the platform's input
// and hands it first to the input pre-processors, in order (Engine, then
// Editor, then Game; within a type by index). Widgets come later; until then
// an event no pre-processor consumes goes unhandled.
//
// Tests and the demo feed raw input with the Process... functions, which
// answer whether the event was handled.

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"
#include "GenericPlatform/GenericApplication.h"
#include "Input/Events.h"
#include "Slate/SlateViewport.h"

enum class EInputPreProcessorType : uint8
{
	Game,
	Editor,
	Engine,
	Count,
};

class FSlateApplication : public FGenericApplicationMessageHandler, public std::enable_shared_from_this<FSlateApplication>
{
public:
	/** Starts Slate over the Windows application object. */
	static void Create();
	/** Starts Slate over the given platform application; while Slate runs, the running one is returned. */
	static TSharedRef<FSlateApplication> Create(const TSharedRef<GenericApplication>& InPlatformApplication);
	/** Stops Slate: pre-processors are released and Get may no longer be called. */
	static void Shutdown(bool bShutdownPlatform = true);
	static bool IsInitialized();
	/** The application; only while IsInitialized. */
	static FSlateApplication& Get();

	/** The platform application object (an FWindowsApplication unless created otherwise); null without Slate. */
	static TSharedPtr<GenericApplication> GetPlatformApplication();

	explicit FSlateApplication(const TSharedRef<GenericApplication>& InPlatformApplication);
	~FSlateApplication() override;

	/** Whether the application has the focus of the operating system. */
	bool IsActive() const { return bAppIsActive; }
	bool OnApplicationActivationChanged(const bool IsActive) override;
	/** Fired when the application gains (true) or loses (false) the operating system's focus. */
	DECLARE_EVENT_OneParam(FSlateApplication, FApplicationActivationStateChangedEvent, const bool /*IsActive*/)
	FApplicationActivationStateChangedEvent& OnApplicationActivationStateChanged() { return ApplicationActivationStateChangedEvent; }

	/** Whether mouse input is turned into touch input. */
	bool IsFakingTouchEvents() const { return bIsFakingTouch || bIsGameFakingTouch; }
	void SetGameIsFakingTouchEvents(const bool bIsFaking) { bIsGameFakingTouch = bIsFaking; }

	/**
	 * Adds a pre-processor of the given type at Index in that type's list
	 * (INDEX_NONE or past the end: at the end). False for a null one or one
	 * already registered.
	 */
	bool RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor,
		const EInputPreProcessorType Type = EInputPreProcessorType::Game, const int32 Index = INDEX_NONE);
	/** As above, of the Game type. */
	bool RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const int32 Index);
	/** Removes it wherever it is; safe while input is being processed (it sees no later handler call). */
	void UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor);
	/** Index of a pre-processor in its type's list; INDEX_NONE when it is not there. */
	int32 FindInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor,
		const EInputPreProcessorType Type = EInputPreProcessorType::Game) const;
	/** The first registered pre-processor whose debug name is Name; null when none. */
	TSharedPtr<IInputProcessor> FindInputPreProcessorByDebugName(const FString& Name) const;
	/** Every pre-processor in the order they see input. */
	TArray<TSharedPtr<IInputProcessor>> GetInputPreProcessors() const;

	bool ProcessKeyDownEvent(const FKeyEvent& InKeyEvent);
	bool ProcessKeyUpEvent(const FKeyEvent& InKeyEvent);
	bool ProcessAnalogInputEvent(const FAnalogInputEvent& InAnalogInputEvent);
	bool ProcessMouseMoveEvent(const FPointerEvent& MouseEvent, bool bIsSynthetic = false);
	bool ProcessMouseButtonDownEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseButtonDoubleClickEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseWheelOrGestureEvent(const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent);

	/**
	 * The game's viewport: input no pre-processor consumed goes to it. The
	 * application holds it weakly; registering another replaces it.
	 */
	void RegisterGameViewport(TSharedPtr<ISlateViewport> InViewport) { GameViewport = InViewport; }
	void UnregisterGameViewport() { GameViewport.reset(); }
	TSharedPtr<ISlateViewport> GetGameViewport() const { return GameViewport.lock(); }

	/** One Slate frame: pre-processors tick with the platform cursor. */
	void Tick(const float DeltaTime);

private:
	bool IsRegistered(const IInputProcessor* InputProcessor) const;
	/** Calls Handler on each pre-processor in order until one consumes the event. */
	template <class F>
	bool RunPreProcessors(F&& Handler);
	/** Pre-processors first; when none consumed the event, the game viewport. */
	template <class F, class G>
	bool RouteInput(F&& PreProcessorHandler, G&& ViewportHandler);

	TSharedRef<GenericApplication> PlatformApplication;
	TArray<TSharedPtr<IInputProcessor>> PreProcessors[int32(EInputPreProcessorType::Count)];
	TWeakPtr<ISlateViewport> GameViewport;
	bool bAppIsActive = true;
	FApplicationActivationStateChangedEvent ApplicationActivationStateChangedEvent;
	bool bIsFakingTouch = false;
	bool bIsGameFakingTouch = false;
};
