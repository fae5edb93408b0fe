#include "app/MainCommands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

#include <vector>

namespace
{
// 0 is a separator.
struct Item
{
    int id;
    const char* text;
};

struct PopUp
{
    const char* title;
    std::vector<Item> items;
};

const std::vector<PopUp>& MenuTable()
{
    static const std::vector<PopUp> table = {
        {"Файл",
         {{57600, "Новый\tCtrl+N"},
          {57601, "Открыть \tCtrl+O"},
          {32779, "Сохранить\tCtrl+S"},
          {32817, "Сохранить как"},
          {0, nullptr},
          {57607, "Печать\tCtrl+P"},
          {57606, "Настройка печати"},
          {0, nullptr},
          {57616, "Последние файлы"},
          {0, nullptr},
          {57665, "E&xit"}}},
        {"Вид",
         {{32803, "1-2-3 Вид"},
          {0, nullptr},
          {32778, "Под разм.окна"},
          {0, nullptr},
          {32771, "1 снимок"},
          {32772, "2 снимок"},
          {32773, "План"},
          {0, nullptr},
          {59392, "Меню"}}},
        {"Обработка снимков",
         {{32776, "Загрузка снимков"},
          {32775, "Установка ориентира"},
          {32774, "Установка Стерео СТ"},
          {32777, "Установка размеров"},
          {0, nullptr},
          {32816, "Установка Моно СТ "},
          {0, nullptr},
          {32786, "Свойства объектов"},
          {0, nullptr},
          {32782, "Описание снимков"},
          {0, nullptr},
          {32788, "Экспорт в DXF"},
          {0, nullptr},
          {32790, "Коорд.  пикселей"}}},
        {"Рисование",
         {{32797, "Линия"},
          {32798, "Криволинейная линия"},
          {32799, "Текст"},
          {0, nullptr},
          {32796, "Фрагмент"},
          {32808, "Параметрич. автомобиль"},
          {32794, "Создание фрагмента"},
          {32823, "Открыть папку с фрагментами"},
          {0, nullptr},
          {32800, "Размер XY на Плане"},
          {32809, "Угол между линиями"},
          {32810, "Длина криволин. линии"}}},
        {"Редактирование",
         {{32812, "Удалить объект"}, {32813, "Изменить положение"}, {32814, "Изм. толщину, тип линии, назв.узла"}}},
        {"Калибровка",
         {{32824, "Как калибровать камеру"}, {0, nullptr}, {32825, "Новая камера"}, {32826, "Уточнение калибровки"}}},
        {"Помощь", {{57664, "Помощь"}, {32820, "Видео-уроки"}, {0, nullptr}, {32789, "О программе"}}},
    };
    return table;
}

// Toolbar buttons left to right; 0 is a separator.
const int kToolbarButtons[] = {57600, 57601, 32779, 0,     57607, 0,     32776, 32775,
                               32774, 32777, 0,     32786, 0,     32782, 0,     57664};

QIcon StandardIcon(int id)
{
    QStyle* style = QApplication::style();
    switch (id)
    {
    case 57600: return style->standardIcon(QStyle::SP_FileIcon);
    case 57601: return style->standardIcon(QStyle::SP_DialogOpenButton);
    case 32779: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case 57664: return style->standardIcon(QStyle::SP_DialogHelpButton);
    default: return {};
    }
}
}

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
        if (!viewMenu && menuBar.actions().size() == 2)
            viewMenu = menu;
        for (const Item& item : popUp.items)
        {
            if (item.id == 0)
            {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setObjectName(QString::number(item.id));
            const Prompt prompt = PromptOf(item.id);
            if (!prompt.toolTip.empty())
            {
                action->setIconText(QString::fromStdString(prompt.toolTip));
                action->setToolTip(QString::fromStdString(prompt.toolTip));
                action->setStatusTip(QString::fromStdString(prompt.statusTip));
                action->setIcon(StandardIcon(item.id));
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
        const auto found = actions.find(id);
        if (found != actions.end())
            toolbar.addAction(found->second);
    }
}
