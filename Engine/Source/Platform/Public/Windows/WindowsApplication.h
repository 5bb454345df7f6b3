#pragma once
// The Windows application object and its message hook: code that must see
// raw window messages (keyboard-layout switches, activation) adds a handler.
//
// Here the operating system's messages come from the platform seams: a
// change of the keyboard-layout setting arrives as WM_INPUTLANGCHANGE, and
// tests deliver any message with ProcessMessage.

#include "GenericPlatform/GenericApplication.h"
#include "Windows/WindowsPlatformTypes.h"

class IWindowsMessageHandler
{
public:
	virtual ~IWindowsMessageHandler() = default;
	/** Sees one message; returns true when it handled it, with its result in OutResult. */
	virtual bool ProcessMessage(HWND hwnd, uint32 msg, WPARAM wParam, LPARAM lParam, int32& OutResult) = 0;
};

class FWindowsApplication : public GenericApplication
{
public:
	static TSharedPtr<FWindowsApplication> CreateWindowsApplication();

	FWindowsApplication();
	~FWindowsApplication() override;

	/** Adds a handler once; the handler must be removed before it is destroyed. */
	void AddMessageHandler(IWindowsMessageHandler& InMessageHandler);
	void RemoveMessageHandler(IWindowsMessageHandler& InMessageHandler);
	int32 GetMessageHandlerCount() const { return int32(MessageHandlers.size()); }

	/**
	 * Runs one window message: every handler sees it (in the order they were
	 * added; one added or removed meanwhile is respected), then the
	 * application's own processing. Returns the first handler's result when
	 * one handled it, else 0.
	 */
	int32 ProcessMessage(HWND hwnd, uint32 msg, WPARAM wParam, LPARAM lParam);

	bool IsActive() const { return bActive; }

private:
	TArray<IWindowsMessageHandler*> MessageHandlers;
	FDelegateHandle LayoutChangedHandle;
	bool bActive = true;
};
