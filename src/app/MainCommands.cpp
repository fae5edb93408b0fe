/*
 * Builds the menu bar from a static table and the toolbar from a list of ids, so that both show
 * the same QAction objects. BuildMenu walks the table, creates an action for each entry that is
 * not a separator and records it by id in the caller's map. BuildToolbar looks its buttons up in
 * that map, so it has to run second. PromptOf supplies labels and hints, and its answer also
 * decides whether an action gets a picture. No action is connected to a handler here.
 */
#include "app/MainCommands.h"

#include "app/ButtonPictures.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <vector>

namespace
{
// One menu item. `enabled`: the command works in this build (a command whose
// dialog or tool is not built yet is shown disabled; building it means
// setting its entry here). `checkable`: its check mark (and the pressed look
// of its toolbar button) follows a dialog or a tool mode.
struct Item
{
    // Becomes the action's object name and its key in the map, so if two entries shared an id,
    // only the later action could be found there.
    int id; // 0 is a separator
    // UTF-8. The part after a tab is drawn in the menu's shortcut column but sets no shortcut on
    // the action; an ampersand marks the mnemonic.
    const char* text;
    bool enabled;
    bool checkable;
};

constexpr Item kSeparator{0, nullptr, false, false};

struct PopUp
{
    const char* title;
    std::vector<Item> items;
};

const std::vector<PopUp>& MenuTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<PopUp> table = {
        {"Файл",
         {{57600, "Новый\tCtrl+N", true, false},
          {57601, "Открыть \tCtrl+O", true, false},
          {32779, "Сохранить\tCtrl+S", true, false},
          {32817, "Сохранить как", true, false},
          kSeparator,
          {57607, "Печать\tCtrl+P", true, true},
          {57606, "Настройка печати", true, false},
          kSeparator,
          {57616, "Последние файлы", true, false},
          kSeparator,
          {57665, "E&xit", true, false}}},
        {"Вид",
         {{32803, "1-2-3 Вид", true, false},
          kSeparator,
          {32778, "Под разм.окна", true, false},
          kSeparator,
          {32771, "1 снимок", true, false},
          {32772, "2 снимок", true, false},
          {32773, "План", true, false},
          kSeparator,
          {59392, "Меню", true, false}}},
        {"Обработка снимков",
         {{32776, "Загрузка снимков", true, true},
          {32775, "Установка ориентира", true, true},
          {32774, "Установка Стерео СТ", true, true},
          {32777, "Установка размеров", true, true},
          kSeparator,
          {32816, "Установка Моно СТ ", true, false},
          kSeparator,
          {32786, "Свойства объектов", true, true},
          kSeparator,
          {32782, "Описание снимков", true, true},
          kSeparator,
          {32788, "Экспорт в DXF", true, false},
          kSeparator,
          {32790, "Коорд.  пикселей", true, false}}},
        {"Рисование",
         {{32797, "Линия", true, false},
          {32798, "Криволинейная линия", true, false},
          {32799, "Текст", true, false},
          kSeparator,
          {32796, "Фрагмент", true, false},
          {32808, "Параметрич. автомобиль", true, false},
          {32794, "Создание фрагмента", true, false},
          {32823, "Открыть папку с фрагментами", true, false},
          kSeparator,
          {32800, "Размер XY на Плане", true, false},
          {32809, "Угол между линиями", true, false},
          {32810, "Длина криволин. линии", true, false}}},
        {"Редактирование",
         {{32812, "Удалить объект", true, false},
          {32813, "Изменить положение", true, false},
          {32814, "Изм. толщину, тип линии, назв.узла", true, false}}},
        {"Калибровка",
         {{32824, "Как калибровать камеру", true, false},
          kSeparator,
          {32825, "Новая камера", true, false},
          {32826, "Уточнение калибровки", true, false}}},
        {"Помощь",
         {{57664, "Помощь", true, false},
          {32820, "Видео-уроки", true, false},
          kSeparator,
          {32789, "О программе", true, false}}},
    };
    return table;
}

// Toolbar buttons left to right; 0 is a separator.
const int kToolbarButtons[] = {57600, 57601, 32779, 0,     57607, 0,     32776, 32775,
                               32774, 32777, 0,     32786, 0,     32782, 0,     57664};
}

// An unlisted id yields two empty strings, which BuildMenu takes as no prompt and no picture. Each
// id in kToolbarButtons has a case here; a button added without one would have no picture and a
// label derived from its menu text.
MainCommands::Prompt MainCommands::PromptOf(int commandId)
{
    switch (commandId)
    {
    case 32774: return {"Стерео СТ", "Стерео СТ"};
    case 32775: return {"Ориентир", "Ориентир"};
    case 32776: return {"Снимки", "Снимки"};
    case 32777: return {"Размер-3D", "Размер(XYZ)"};
    case 32779: return {"Сохран.", "Сохран."};
    case 32782: return {"Заметки", "Заметки"};
    case 32786: return {"Св-ва", "Св-ва"};
    case 57600: return {"Create a new document", "Новый"};
    case 57601: return {"Open an existing document", "Открыть"};
    case 57607: return {"Print the active document", "Печать"};
    case 57664: return {"Помощь", "Помощь"};
    default: return {};
    }
}

QMenu* MainCommands::BuildMenu(QMenuBar& menuBar, std::map<int, QAction*>& actions)
{
    QMenu* viewMenu = nullptr;
    for (const PopUp& popUp : MenuTable())
    {
        QMenu* menu = menuBar.addMenu(QString::fromUtf8(popUp.title));
        // The bar is counted after addMenu, so the size is 2 just after the second pop-up,
        // provided the bar was empty at the start. With two actions already in it, no pop-up would
        // match and the result would be null.
        if (!viewMenu && menuBar.actions().size() == 2)
            viewMenu = menu;
        for (const Item& item : popUp.items)
        {
            if (item.id == 0)
            {
                menu->addSeparator();
                continue;
            }
            // The menu owns the action; the map and the toolbar only point to it.
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setObjectName(QString::number(item.id));
            action->setEnabled(item.enabled);
            action->setCheckable(item.checkable);
            const Prompt prompt = PromptOf(item.id);
            // The icon text labels the toolbar button while the menu keeps its longer text: 32777
            // reads "Установка размеров" in the menu, "Размер(XYZ)" on the button and "Размер-3D"
            // in the status bar.
            if (!prompt.toolTip.empty())
            {
                action->setIconText(QString::fromStdString(prompt.toolTip));
                action->setToolTip(QString::fromStdString(prompt.toolTip));
                action->setStatusTip(QString::fromStdString(prompt.statusTip));
                action->setIcon(ToolbarPicture(item.id));
            }
            actions[item.id] = action;
        }
    }
    return viewMenu;
}

void MainCommands::BuildToolbar(QToolBar& toolbar, const std::map<int, QAction*>& actions)
{
    for (int id : kToolbarButtons)
    {
        if (id == 0)
        {
            toolbar.addSeparator();
            continue;
        }
        // An id that the menu did not create is passed over without a button; the separators
        // around it are still added.
        const auto found = actions.find(id);
        if (found != actions.end())
            toolbar.addAction(found->second);
    }
}
